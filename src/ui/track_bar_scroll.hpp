#pragma once

namespace ui {

// What a track bar reports when it moves, in the order of the Windows track bar codes. A line or
// page move and a jump to either end are followed by EndTrack once the move is over; a drag
// reports ThumbTrack while it lasts and ThumbPosition, EndTrack when the thumb is let go.
enum class ScrollCode {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    Top = 6,
    Bottom = 7,
    EndTrack = 8,
};

}  // namespace ui
