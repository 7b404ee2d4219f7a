// Window procedures of the built-in control classes (state models with their notifications).
#pragma once

#include "platform/win32/detail.h"

namespace win32::detail {

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT comboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT richEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT toolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tabControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT statusBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT scrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Height of one line of the stock GUI font, used by the controls' own layout.
constexpr int kLineHeight = 16;

// Width (tab control: of each arrow) of the scroll arrows a control shows when its items do not fit.
constexpr int kScrollerSize = 16;

// A control that places itself along an edge of its parent (status bar, top toolbar) answers
// WM_WINDOWPOSCHANGING with this: the parent's client width, at the top or the bottom.
void dockToParent(HWND hwnd, WINDOWPOS& pos, int height, bool bottom);

}  // namespace win32::detail
