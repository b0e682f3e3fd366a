#pragma once
// The picture each wizard page shows.

namespace ui {

// 0 where there is no picture (the page is out of range).
int PagePictureId(int page);  // wizard page 0..8: 132..139, 138 for 8

}  // namespace ui
