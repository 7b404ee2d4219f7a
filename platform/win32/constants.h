// Numeric constants of the Windows-shaped API (messages, styles, key codes, flags).
// Included by platform/win32/win32.h; the values are the Windows ones.
#pragma once

// ---- Virtual keys ------------------------------------------------------------------------------------
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
// A key of the user's layout that has no key code of its own; its text is all it carries.
constexpr int VK_PACKET = 0xE7;
constexpr int VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr int VK_NUMPAD0 = 0x60;
// VK_MULTIPLY comes right after the ten numeric-keypad digit codes, which run from VK_NUMPAD0
// upward as 0x60..0x69, so keypad digit n is VK_NUMPAD0 + n; for example, digit 7 is 0x67.
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// The function keys are consecutive, so Fn is VK_F1 + (n - 1); for example, F5 is 0x70 + 4 = 0x74,
// matching VK_F5 below.
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// The left and right variants come in pairs with the left key even and the right key odd, for
// example 0xA0 and 0xA1. They are distinct from the side-neutral VK_SHIFT, VK_CONTROL and VK_MENU
// at 0x10..0x12.
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// ---- Message box -------------------------------------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
// The button-set values in the low nibble are an enumeration, not bit flags: MB_YESNOCANCEL is 3,
// which does not mean MB_OKCANCEL | MB_ABORTRETRYIGNORE. Compare them for equality after masking
// with MB_TYPEMASK.
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// Flags combine one button set, one icon and one modality. For example, MB_YESNO | MB_ICONQUESTION
// is 0x24; masking with MB_TYPEMASK gives 4 and masking with MB_ICONMASK gives 0x20.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
// MB_APPLMODAL is zero, so it is the default when neither modality bit 0x1000 nor 0x2000 is set,
// and a test with & can never detect it.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;

// These are the button identifiers a message box returns, one per button that the MB_ type values
// can show.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- Pixel formats -----------------------------------------------------------------------------------
constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
// The PFD_ DWORD values are independent bits that are ORed into the descriptor's flags field.
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
// PFD_DEPTH_DONTCARE sits in the high bits, away from the capability flags, and lets format
// selection ignore the depth buffer request.
constexpr DWORD PFD_DEPTH_DONTCARE = 0x20000000;
// Unlike the flags above, these are BYTE enumerated values for single fields: the pixel type and
// the layer type.
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_TYPE_COLORINDEX = 1;
constexpr BYTE PFD_MAIN_PLANE = 0;

// ---- Window messages ---------------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
// The window-message numbers are not listed in numeric order; some, such as WM_DRAWITEM and
// WM_WINDOWPOSCHANGING, appear further down.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// WM_QUIT is posted rather than sent to a window, and a GetMessage loop ends when it retrieves it.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
// The per-control colour messages below occupy the consecutive range 0x0132..0x0138, one for each
// kind of control, from message boxes to statics.
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// The wheel messages carry a signed delta in the high word of wParam and the MK_ key flags in the
// low word.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// One wheel notch equals WHEEL_DELTA, so a delta of 240 is two notches and -120 is one notch the
// other way. Finer devices can send smaller steps, so accumulate deltas rather than dividing each
// one.
constexpr int WHEEL_DELTA = 120;
// The owner-draw messages are sent to the parent of a control that has an owner-draw style such as
// BS_OWNERDRAW.
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
// Values from WM_USER upward are reused by each window class for its own messages, so the same
// number means different things to different control classes.
constexpr UINT WM_USER = 0x0400;

// Mouse message wParam flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
// The MK_ values are independent bits in wParam; a left button held with Shift gives 0x0001 |
// 0x0004 = 0x0005.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
// The WM_SIZE kinds are compared for equality on wParam, because they are not bit flags.
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND codes.
constexpr WPARAM SC_CLOSE = 0xF060;

// ---- Window styles -----------------------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_POPUP and WS_CHILD are the two top bits. A window with neither bit is overlapped, since
// WS_OVERLAPPED is zero.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// WS_CAPTION is WS_BORDER | WS_DLGFRAME, that is 0x00800000 | 0x00400000. A test such as (style &
// WS_CAPTION) == WS_CAPTION is therefore needed, because a plain & is also nonzero when only a
// border is present.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX (0x00020000 and
// 0x00010000). What the bit means depends on whether the window is a child control or a captioned
// top-level window.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// The OR of these styles gives 0x00CF0000: the caption 0x00C00000, the system menu 0x00080000, the
// thick frame 0x00040000, and the two box bits 0x00030000.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The extended styles are passed separately from the WS_ styles, so their values may overlap
// without clashing.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
// CS_ class styles apply to every window created from the class, not to a single window.
constexpr UINT CS_OWNDC = 0x0020;

// Default position or size for CreateWindowEx.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow.
constexpr int SW_HIDE = 0;
// The SW_ values are show commands, not flags, so they are never combined.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
// SWP_FRAMECHANGED is needed after style bits are changed through GWL_STYLE, so that the
// non-client frame is recomputed.
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Get/SetWindowLong indices.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
// Negative indices select built-in window fields, while non-negative indices address the class's
// extra window bytes. GWL_ID is listed out of numeric order.
constexpr int GWL_ID = -12;
// The GWLP_ names are aliases with the same values as the GWL_ ones, so either spelling reaches
// the same field.
constexpr int GWLP_WNDPROC = GWL_WNDPROC;
constexpr int GWLP_USERDATA = GWL_USERDATA;
constexpr int GWLP_ID = GWL_ID;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// QS_ALLINPUT is a wake mask for waits on messages that accept every kind of queued input.
constexpr DWORD QS_ALLINPUT = 0x04FF;
// INFINITE and WAIT_FAILED share the value 0xFFFFFFFF, but one is a timeout passed in and the
// other is a result returned, so they never meet in the same role.
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Stock objects.
constexpr int DEFAULT_GUI_FONT = 17;

// ---- Controls ----------------------------------------------------------------------------------------
// Buttons.
constexpr DWORD BS_PUSHBUTTON = 0x00000000;
// The BS_ values in the low nibble are button kinds and are compared after masking.
// BS_AUTORADIOBUTTON is 9, which is not BS_DEFPUSHBUTTON | 8.
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD BS_CHECKBOX = 0x00000002;
constexpr DWORD BS_AUTOCHECKBOX = 0x00000003;
constexpr DWORD BS_RADIOBUTTON = 0x00000004;
constexpr DWORD BS_GROUPBOX = 0x00000007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x00000009;
constexpr DWORD BS_OWNERDRAW = 0x0000000B;
constexpr DWORD BS_BITMAP = 0x00000080;
constexpr DWORD BS_NOTIFY = 0x00004000;
// Button notifications arrive in the high word of a WM_COMMAND wParam, with the control ID in the
// low word. BN_DBLCLK needs BS_NOTIFY or a radio or owner-draw kind.
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DBLCLK = 5;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BM_SETIMAGE = 0x00F7;
// BST_ values are the check states that BM_GETCHECK returns and BM_SETCHECK takes in wParam.
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WPARAM IMAGE_BITMAP = 0;

// Statics.
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_ETCHEDHORZ = 0x00000010;
// SS_ETCHEDVERT is 0x11, which is a separate kind and not SS_ETCHEDHORZ | SS_CENTER.
constexpr DWORD SS_ETCHEDVERT = 0x00000011;
constexpr DWORD SS_NOTIFY = 0x00000100;
constexpr DWORD SS_SUNKEN = 0x00001000;
// STN_ notifications are sent only for statics that have the SS_NOTIFY style.
constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;

// Edit and rich-edit controls.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
// ES_DISABLENOSCROLL has the same bit as ES_NUMBER, 0x2000; it means one or the other depending on
// whether the control is a rich edit or a plain edit.
constexpr DWORD ES_DISABLENOSCROLL = 0x00002000;
// Edit notification codes are the high word of WM_COMMAND's wParam. A rich edit sends EN_CHANGE
// and EN_UPDATE only if the matching ENM_ bits are set through EM_SETEVENTMASK.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// EM_EXLIMITTEXT evaluates to 0x0435. It is meaningful only to rich edit controls, since other
// classes use WM_USER + 53 for their own messages.
constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_UPDATE = 0x00000002;

// Combo boxes.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// The combo-box kind in the two low bits is 1, 2 or 3, and 3 is its own kind rather than the OR of
// the other two.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
// Combo notifications also come through WM_COMMAND's high word; the selection change and close-up
// pairs arrive as separate codes.
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
// CB_ERR and CB_ERRSPACE are negative LRESULT returns. Check for them before using a result as an
// index or a length.
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

// Common-control notifications.
constexpr UINT NM_FIRST = 0;
// NM_FIRST is an unsigned zero, so NM_FIRST - 2 wraps to 0xFFFFFFFE. The code field of a
// notification header is compared against that wrapped value.
constexpr UINT NM_CLICK = NM_FIRST - 2;
// 0u - 550u wraps to 0xFFFFFDDA, so TCN_SELCHANGE is 0xFFFFFDD9 and TCN_SELCHANGING is 0xFFFFFDD8.
// Notification codes count downward from each range's first value.
constexpr UINT TCN_FIRST = 0u - 550u;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;
// TTN_FIRST is 0u - 520u = 0xFFFFFDF8. TTN_NEEDTEXTA is the first code of that range.
constexpr UINT TTN_FIRST = 0u - 520u;
constexpr UINT TTN_NEEDTEXTA = TTN_FIRST - 0;
// Both names refer to the same notification code.
constexpr UINT TTN_GETDISPINFOA = TTN_NEEDTEXTA;

// Tab control.
constexpr DWORD TCS_TABS = 0x0000;
constexpr DWORD TCS_MULTILINE = 0x0200;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;
// Tab messages are offsets from 0x1300; for example, TCM_GETCURSEL is 0x130B and TCM_SETCURSEL is
// 0x130C.
constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr UINT TCM_INSERTITEMA = TCM_FIRST + 7;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
// TCIF_TEXT marks the text field as valid in a tab item's mask.
constexpr UINT TCIF_TEXT = 0x0001;

// Toolbar.
constexpr DWORD TBSTYLE_BUTTON = 0x0000;
constexpr DWORD TBSTYLE_SEP = 0x0001;
constexpr DWORD TBSTYLE_CHECK = 0x0002;
constexpr DWORD TBSTYLE_GROUP = 0x0004;
// TBSTYLE_CHECKGROUP is 0x0006, a check button that is also a member of a radio-like group.
constexpr DWORD TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr DWORD TBSTYLE_AUTOSIZE = 0x0010;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
// The TBSTATE_ values are bits in one BYTE, so a checked, enabled button has state 0x05.
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_WRAP = 0x20;

// Common controls: the status bar's own style.
constexpr DWORD SBARS_SIZEGRIP = 0x0100;
// CCS_BOTTOM is 3, which includes the CCS_TOP bit. A test with (style & CCS_TOP) is therefore also
// true for bottom-aligned bars; compare the two low bits instead.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NODIVIDER = 0x0040;

// ---- Menus -------------------------------------------------------------------------------------------
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
// MF_STRING, MF_ENABLED, MF_UNCHECKED and MF_BYCOMMAND are zero defaults. They are what remains
// when no other bit is set, and they cannot be detected with &.
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MFS_CHECKED = MF_CHECKED;
// MFS_GRAYED is 3, which is MF_GRAYED | MF_DISABLED together.
constexpr UINT MFS_GRAYED = 0x00000003;
// The MIIM_ bits tell the menu-item calls which fields of the item structure to read or fill.
constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_FTYPE = 0x00000100;

// ---- Common dialogs ----------------------------------------------------------------------------------
constexpr DWORD OFN_READONLY = 0x00000001;
// OFN_ flags are ORed into the file dialog's flags. OFN_NOCHANGEDIR keeps the process's current
// directory unchanged after the dialog closes.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
// With CC_RGBINIT, the colour dialog starts from the colour that is passed in; without it, that
// input is ignored.
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

// ---- GDI ---------------------------------------------------------------------------------------------
constexpr DWORD CBM_INIT = 0x04;
// DIB_RGB_COLORS means the colour table holds literal RGB values. BI_RGB marks uncompressed bitmap
// bits, and CBM_INIT makes bitmap creation fill the bits from the supplied data.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;

// ---- Error codes -------------------------------------------------------------------------------------
constexpr DWORD ERROR_SUCCESS = 0;
// Error codes are the values that the last-error mechanism reports. Zero means success, so check
// it only after a call has signalled failure.
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;

// ---- More window messages and notifications ------------------------------------------------------
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
// WM_GETDLGCODE lets a control tell its dialog which keys it wants to handle itself.
constexpr UINT WM_GETDLGCODE = 0x0087;
// WM_APP starts a range for application-wide private messages that do not collide with any class's
// WM_USER range.
constexpr UINT WM_APP = 0x8000;

// GetAncestor.
constexpr UINT GA_PARENT = 1;
// GA_ values are a selection for GetAncestor, not flags.
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

// Icons and cursors.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
// Both names produce the same number, 32512, cast to a pointer. Which resource it means, icon or
// cursor, depends on the loading function it is passed to.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
// ICON_SMALL and ICON_BIG choose which of the two window icons WM_GETICON or WM_SETICON acts on.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// System colours (background brushes take index + 1).
constexpr int COLOR_WINDOW = 5;
// For example, a class background for COLOR_BTNFACE is passed as 15 + 1 = 16, and one for
// COLOR_WINDOW as 6.
constexpr int COLOR_BTNFACE = 15;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
// NULL_BRUSH paints nothing, which leaves the background unerased.
constexpr int NULL_BRUSH = 5;
constexpr int SYSTEM_FONT = 13;

// System metrics.
constexpr int SM_CXSCREEN = 0;
// SM_ indices select a value from the system metrics query; the X and Y variants come in pairs.
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;

// Image lists.
constexpr UINT ILC_MASK = 0x0001;
// The colour-depth flag values equal their bit depths, 0x18 = 24 and 0x20 = 32. ILC_MASK is ORed
// in to get a transparency mask.
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// Rich edit.
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
// EM_SETBKGNDCOLOR evaluates to 0x0443 and, like EM_GETEVENTMASK at 0x043B, applies only to rich
// edit controls.
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Toolbar messages.
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
// These toolbar codes reuse WM_USER offsets. For example, TB_ISBUTTONCHECKED is 0x040A.
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_GETSTATE = WM_USER + 18;
constexpr UINT TB_ADDBUTTONSA = WM_USER + 20;
constexpr UINT TB_GETBUTTON = WM_USER + 23;
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_GETITEMRECT = WM_USER + 29;
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_GETROWS = WM_USER + 40;
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_SETHOTIMAGELIST = WM_USER + 52;
// TB_SETBUTTONWIDTH, WM_USER + 59, equals EM_GETEVENTMASK, so the receiving window's class decides
// what it does.
constexpr UINT TB_SETBUTTONWIDTH = WM_USER + 59;
// TB_GETHOTIMAGELIST, WM_USER + 53, is numerically the same as EM_EXLIMITTEXT.
constexpr UINT TB_GETHOTIMAGELIST = WM_USER + 53;
constexpr DWORD CCS_ADJUSTABLE = 0x0020;

// Tab control.
constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;

// Scroll bar.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;
// SBM_ messages carry scroll information whose mask holds the SIF_ bits.
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
// SIF_ALL is 0x0007, which requests or sets range, page and position in one call.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGERIGHT = 3;
// The vertical page codes equal the horizontal ones (2 and 3). WM_HSCROLL versus WM_VSCROLL tells
// which axis is meant.
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGEDOWN = 3;
// For SB_THUMBPOSITION, the low word of wParam holds the code and the high word holds the thumb's
// position.
constexpr WORD SB_THUMBPOSITION = 4;

// Status bar.
constexpr UINT SB_SETTEXTA = WM_USER + 1;
// SB_GETTEXTA is WM_USER + 2, the same number as TB_CHECKBUTTON, so it is meaningful only to
// status bars.
constexpr UINT SB_GETTEXTA = WM_USER + 2;

// Error codes.
constexpr DWORD ERROR_INVALID_INDEX = 1413;
// These codes are listed out of numeric order. ERROR_TLW_WITH_WSCHILD is reported for a top-level
// window request that carries WS_CHILD.
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_CANCELLED = 1223;
