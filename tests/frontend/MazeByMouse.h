#pragma once
// The start of a game played by mouse that several tests go on from: from the menu into Maze (its
// second button), a cannon built on a tile of the north platform, upgraded and sold through the
// tower view, Escape twice (pause, resume), and the fast-forward button pressed. The level's
// frame 0 is the session's frame 11 (the click on the menu goes down in frame 10).
#include <string>

namespace vessar::test {

inline const std::string kMenuIntoMazeByMouse =
    "vessar-input 1\nscene Vessar_Menu\nseed 1\n"
    "frame 0 screen 1280 720\n"
    "frame 5 mouse 640 390\nframe 10 button 0 down\nframe 12 button 0 up\n"
    "frame 60 mouse 503 507\nframe 62 button 0 down\nframe 64 button 0 up\n"
    "frame 90 mouse 624 437\nframe 110 button 0 down\nframe 112 button 0 up\n"
    "frame 200 mouse 502 513\nframe 202 button 0 down\nframe 204 button 0 up\n"
    "frame 230 mouse 1008 262\nframe 260 button 0 down\nframe 262 button 0 up\n"
    "frame 400 mouse 1008 214\nframe 402 button 0 down\nframe 404 button 0 up\n"
    "frame 500 key Escape down\nframe 502 key Escape up\nframe 560 key Escape down\nframe 562 key Escape up\n"
    "frame 600 mouse 1044 686\nframe 602 button 0 down\nframe 604 button 0 up\n";

}  // namespace vessar::test
