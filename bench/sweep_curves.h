#pragma once
// The curves of the curves benchmark, shared with the rendering benchmark: 8 tracks 40 mm wide,
// each with one curve of 1,000,000 samples (1000 m at 0.001 m) whose values sweep over 3
// track widths, without a ruler.

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>

namespace sweep_curves {

inline constexpr int Tracks = 8;
inline constexpr std::size_t Samples = 1'000'000;
inline constexpr double Step = 0.001;
inline constexpr double TrackWidth = 40;
inline constexpr double Scale = 10;  // value v lies v mm right of the value origin
inline constexpr std::size_t Period = 20'000;
inline constexpr double Pi = 3.14159265358979323846;

// The values of curve, sweeping from 0 to 3 track widths and back; far: every 100th value
// 10^6 widths away.
void sweep_values(int curve, bool far, double* out, std::size_t count);

// Track t with its curve; fill: a fill value in the middle of the sweep.
inline std::unique_ptr<krb::BodyCurves> make_track(int t, bool fill, bool far)
{
  auto track = std::make_unique<krb::BodyCurves>();
  track->set_size(TrackWidth);
  auto* curve = new krb::curve::SDiagramm(L"C" + std::to_wstring(t), Step);
  curve->set_ruller(nullptr);
  curve->value_scaler().set_scale(static_cast<float>(Scale));
  gx::SDiagrammData& data = curve->edit_data();
  data.resize({0, (Samples - 1) * Step});
  sweep_values(t, far, &data[0], Samples);
  if (fill) curve->set_fill_value(1.5 * TrackWidth);
  track->curves().push_back(curve);
  return track;
}

}  // namespace sweep_curves
