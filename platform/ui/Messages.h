#pragma once
// The few window messages the forms exchange by number: a form's WndProc sees them and derived
// forms may act on them after the inherited handling.

#include <cstdint>

constexpr uint32_t WM_SETREDRAW = 0x000B;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_DPICHANGED = 0x02E0;

constexpr uint32_t SC_MOVE = 0xF010;
constexpr uint32_t HTCAPTION = 2;
// The system move command by the caption: moves the window with the mouse while the left button is held.
constexpr uint32_t SC_DRAGMOVE = SC_MOVE | HTCAPTION;

struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};
