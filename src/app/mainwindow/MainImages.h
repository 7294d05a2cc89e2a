#pragma once
// The main window's small images by their index in its image list: the page
// tabs' icons (26..30), the automatic-update mark (2), the tabs' drop-down
// arrow (5), the open and closed section headers (6, 7), the Q&A item (82) and the broker feed's running and stopped
// marks of the status bar (58, 88), the refresh arrow (46) and the lock of
// the refresh button (94). The program draws them itself; an index
// it does not draw gives a null pixmap, and painting one draws nothing.

#include <QPixmap>

inline constexpr int MainImageSize = 16;

namespace MainImageNo {
inline constexpr int AutoUpdate = 2;
inline constexpr int DropDown = 5;
inline constexpr int SectionOpen = 6;  // a drop-down section's header, open
inline constexpr int SectionClosed = 7;
inline constexpr int TabThumb = 26;  // 26..30: the five pages' tabs
inline constexpr int Refresh = 46;
inline constexpr int FeedRunning = 58;
inline constexpr int QA = 82;
inline constexpr int FeedStopped = 88;
inline constexpr int Locked = 94;
}  // namespace MainImageNo

// The image (16 x 16, transparent background); made once per index.
const QPixmap& MainImage(int index);
