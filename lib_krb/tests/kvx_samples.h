#pragma once
// A small kvx layout of our own, as the streams of an in-memory storage: one curve list, the
// values, a page list with one page and the curves' float data.

#include <cstring>
#include <string>
#include <vector>

#include <io/storage.h>

namespace kvx_samples {

// n little-endian floats first, first + 1, ...
inline std::vector<unsigned char> float_bytes(std::size_t n, float first = 0)
{
  std::vector<unsigned char> bytes(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    const float v = first + static_cast<float>(i);
    std::memcpy(&bytes[i * 4], &v, 4);  // the test machines are little-endian
  }
  return bytes;
}

// Curve 7 ("GK", alias "GR") from 100 to 110 at 0.5 with 21 samples 0 ... 20; curve 8 has
// the same id twice over; curve 9 lacks its "Max" and is dropped.
inline const char* const Curves = R"(<Curves>
  <Curve><Name>GK</Name><Alias>GR</Alias><Dimension>API</Dimension><Step>0.5</Step>
    <Status>Print</Status><ID>7</ID><Color R="0" G="0" B="255"/><Fill_value>5</Fill_value>
    <Fill_LoColor R="255" G="255" B="255"/><Fill_HiColor R="0" G="128.9" B="-256"/>
    <Range Min="100" Max="110"/><Data>D7</Data></Curve>
  <Curve><Name>SP</Name><Alias>SP</Alias><Step>1</Step><Status>Control</Status><ID>8</ID>
    <Range Min="0" Max="3"/><Data>D8</Data></Curve>
  <Curve><Name>SP2</Name><Step>1</Step><ID>8</ID><Range Min="0" Max="3"/></Curve>
  <Curve><Name>NoMax</Name><Step>1</Step><ID>9</ID><Range Min="0"/><Data>D8</Data></Curve>
  <Other><Name>ignored</Name></Other>
</Curves>)";

inline const char* const Values = R"(<Values>
  <V Name="WELL" Value="12-bis"/><Field Name="AREA" Value="North"/><V Name="well" Value="12"/>
</Values>)";

inline const char* const Pages = R"(<Pages>
  <Page>missing</Page><Page>P1</Page><Other>P1</Other><Page>NotPage</Page>
</Pages>)";

// A header with a text box, and a curve panel 100 wide with a 15 mm ruler holding curve 7
// (pen red, at x 40 with two scales and a label), a block of an absent id and one of a
// garbled id.
inline const char* const Page = R"(<PAGE><Name>Main</Name>
  <Bounds X="0" Y="0" Width="210" Height="297"/>
  <HEAD><Bounds X="0" Y="0" Width="200" Height="40"/>
    <TEXTBOX><Bounds X="5" Y="6" Width="100" Height="10"/><Text>Well &lt;b&gt;%WELL%</Text>
      <Border>True</Border><Format Horz="Right" Vert="Bottom"/><Font Name="Times" Size="14"/>
    </TEXTBOX>
    <CURVE><ID>7</ID></CURVE>
  </HEAD>
  <CURVES><Bounds X="0" Y="40" Width="100" Height="200"/><Scale>500</Scale>
    <LeftMargin>15</LeftMargin><HorzLinesStep>1</HorzLinesStep><VertLinesStep>0</VertLinesStep>
    <HorzLines Color="808080" Width="0.1" Style="Dot"/><Range Min="90" Max="120"/>
    <CURVE><Bounds X="40" Y="0" Width="30" Height="10"/>
      <Pen Color="FF0000" Width="0.4" Style="Dash"/><ID>7</ID><Dimension>25</Dimension>
      <CURVESCALE><Bounds X="2" Y="3" Width="50" Height="5"/><Step>20</Step></CURVESCALE>
      <CURVESCALE><Bounds X="9" Y="9" Width="10" Height="5"/><NoZero>True</NoZero></CURVESCALE>
      <TEXTBOX><Bounds X="4" Y="6" Width="20" Height="5"/><Text>not used</Text></TEXTBOX>
    </CURVE>
    <CURVE><ID>99</ID></CURVE>
    <CURVE><ID>seven</ID></CURVE>
    <TEXTBOX><Text>not converted</Text></TEXTBOX>
  </CURVES>
  <CURVESCALE><Step>5</Step></CURVESCALE>
</PAGE>)";

inline const char* const NotPage = "<HEAD><Name>Head</Name></HEAD>";

// The whole layout.
inline void fill(io::Storage& s)
{
  s.add_stream(L"CURVES", Curves);
  s.add_stream(L"VALUES", Values);
  s.add_stream(L"PAGES", Pages);
  s.add_stream(L"P1", Page);
  s.add_stream(L"NotPage", NotPage);
  s.add_stream(L"D7", float_bytes(21));
  s.add_stream(L"D8", float_bytes(4, 10));
}

// A page of one curve panel holding what is given, named "Page" in stream "P".
inline void fill_panel(io::Storage& s, const std::string& panel)
{
  s.add_stream(L"PAGES", "<Pages><Page>P</Page></Pages>");
  s.add_stream(L"P", "<PAGE><Name>Page</Name>" + panel + "</PAGE>");
}

}  // namespace kvx_samples
