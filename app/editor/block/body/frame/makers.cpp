#include "editor/block/body/frame/makers.h"

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>

#include "action/curves.h"
#include "action/graphics.h"
#include "action/rock.h"
#include "action/table.h"
#include "action/text.h"
#include "editor/block/body/frame/curves_edge_handler.h"
#include "editor/block/body/frame/no_data_handler.h"
#include "editor/block/body/frame/range_handlers.h"
#include "editor/block/body/frame/struct_handlers.h"
#include "editor/block/body/popup.h"

namespace editor::block::body::frame {
namespace {

// The no-data handler of any track kind: Import runs the kind's own import.
class TrackNoDataHandler : public NoDataHandler {
 public:
  using NoDataHandler::NoDataHandler;

  bool run_command(const int id) override
  {
    if (id != ID_NO_DATA_IMPORT) return false;
    if (auto* b = dynamic_cast<krb::BodyCurves*>(block))
      action::import_curves_data(*b);
    else if (auto* b = dynamic_cast<krb::BodyRock*>(block))
      action::import_rock_data(*b);
    else if (auto* b = dynamic_cast<krb::BodyText*>(block))
      action::import_text_data(*b);
    else if (auto* b = dynamic_cast<krb::BodyTable*>(block))
      action::import_table_data(*b);
    else if (auto* b = dynamic_cast<krb::BodyGraphics*>(block))
      action::import_graphics_data(*b);
    else
      return false;
    return true;
  }
};

}  // namespace

Handler* Makers::make_resize_block_handler(Editor e, krb::BodyBlock& b, P p)
{
  return frame::make_resize_block_handler(e, b, p);
}

Handler* Makers::make_move_sub_block_handler(Editor e, krb::Block& b, P p)
{
  return frame::make_move_sub_block_handler(e, b, p);
}

Handler* Makers::move_block_handler(Editor e, krb::BodyBlock& b, P p)
{
  return new MoveBlockHandler(e, &b, p);
}

Handler* Makers::struct_base_handler(Editor e, krb::Body& b)
{
  return new StructBaseHandler(e, &b);
}

Handler* Makers::no_data_handler(Editor e, krb::BodyBlock& b)
{
  return new TrackNoDataHandler(e, &b);
}

Handler* Makers::edge_handler(Editor e, krb::BodyRanges& b, Edge& edge, P p)
{
  return new EdgeHandler(e, &b, &edge, p);
}

Handler* Makers::edge_appender(Editor e, krb::BodyRanges& b, P p)
{
  return new EdgeAppender(e, &b, p);
}

Handler* Makers::ranges_move_handler(Editor e, krb::BodyRanges& b, P p)
{
  return new RangesMoveHandler(e, &b, p);
}

Handler* Makers::curves_edge_handler(Editor e, krb::BodyCurves& b, Edge& edge, P p)
{
  return new CurvesEdgeHandler(e, &b, &edge, p);
}

}  // namespace editor::block::body::frame
