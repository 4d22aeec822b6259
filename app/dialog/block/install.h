#pragma once
// Makes the real block property dialogs the ones that the block commands open; the program's
// start-up calls it once, tests may replace them after.

namespace dialog::block {

void install_block_dialogs();

}  // namespace dialog::block
