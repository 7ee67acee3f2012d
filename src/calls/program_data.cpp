/*
 * Sets the register block and the video state in the program's data segment to their initial
 * values.
 */
#include "calls/program_data.h"

#include "calls/call_interrupt.h"
#include "calls/screen.h"

namespace tolm {

void load_program_data(Pc& pc) {
    store_register_block(pc, RegisterBlock{});
    store_video_state(pc, VideoState{});
}

}  // namespace tolm
