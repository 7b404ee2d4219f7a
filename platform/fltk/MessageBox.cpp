#include "platform/fltk/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <vector>

namespace win32fltk {

namespace {

struct Choice {
    const char* label;
    int id;
};

std::vector<Choice> choicesOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        case MB_ABORTRETRYIGNORE: return {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}};
        case MB_YESNOCANCEL: return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
        case MB_YESNO: return {{"Yes", IDYES}, {"No", IDNO}};
        case MB_RETRYCANCEL: return {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        default: return {{"OK", IDOK}};
    }
}

// What Escape and the close box answer; 0 when the box has no neutral answer and stays up.
int escapeAnswer(const std::vector<Choice>& choices) {
    for (const Choice& c : choices)
        if (c.id == IDCANCEL)
            return IDCANCEL;
    return choices.size() == 1 ? choices.front().id : 0;
}

// A round badge with the sign of the box's kind, as message boxes everywhere show it.
class Icon : public Fl_Widget {
public:
    Icon(int x, int y, UINT type) : Fl_Widget(x, y, 32, 32), type_(type & MB_ICONMASK) {}
    void draw() override {
        Fl_Color fill = fl_rgb_color(40, 100, 200);
        const char* sign = "i";
        switch (type_) {
            case MB_ICONERROR:
                fill = fl_rgb_color(200, 40, 40);
                sign = "X";
                break;
            case MB_ICONWARNING:
                fill = fl_rgb_color(230, 170, 20);
                sign = "!";
                break;
            case MB_ICONQUESTION: sign = "?"; break;
            default: break;
        }
        fl_color(fill);
        fl_pie(x(), y(), w(), h(), 0, 360);
        fl_color(FL_WHITE);
        fl_font(FL_TIMES_BOLD, 22);
        fl_draw(sign, x(), y(), w(), h(), FL_ALIGN_CENTER);
    }

private:
    UINT type_;
};

// The message as written: no '@' symbols, no '&' shortcuts.
class Text : public Fl_Widget {
public:
    Text(int x, int y, int w, int h, const std::string& text, int size)
        : Fl_Widget(x, y, w, h), text_(text), size_(size) {}
    void draw() override {
        fl_font(FL_HELVETICA, size_);
        fl_color(FL_FOREGROUND_COLOR);
        fl_draw(text_.c_str(), x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }

private:
    std::string text_;
    int size_;
};

class Box : public Fl_Double_Window {
public:
    Box(const std::string& text, const std::string& caption, UINT type, Fl_Window* owner)
        : Fl_Double_Window(1, 1), choices_(choicesOf(type)), escape_(escapeAnswer(choices_)) {
        copy_label(caption.c_str());
        constexpr int kMargin = 16, kButtonW = 80, kButtonH = 25, kGap = 8, kFontSize = 14;
        // Lines no longer than read well, and never wider than the screen; room kept for a
        // window manager's title bar.
        constexpr int kWidestText = 640, kTitleBar = 40;
        const bool withIcon = (type & MB_ICONMASK) != 0;
        fl_font(FL_HELVETICA, kFontSize);
        const int textX = kMargin + (withIcon ? 32 + kMargin : 0);
        const int buttonsW = static_cast<int>(choices_.size()) * (kButtonW + kGap) - kGap;
        std::vector<std::string> lines = wrapLines(
            text, std::max(buttonsW, std::min(kWidestText, Fl::w() - textX - kMargin)),
            [](const std::string& line) {
                return static_cast<int>(std::ceil(fl_width(line.c_str(), static_cast<int>(line.size()))));
            });
        // A text taller than the screen is cut, its last line shown saying so.
        const std::size_t mostLines = static_cast<std::size_t>(
            std::max(1, (Fl::h() - kTitleBar - 3 * kMargin - kButtonH) / std::max(1, fl_height())));
        if (lines.size() > mostLines) {
            lines.resize(mostLines);
            lines.back() = "...";
        }
        std::string wrapped;
        for (const std::string& line : lines)
            wrapped += (wrapped.empty() ? "" : "\n") + line;
        int textW = 0, textH = 0;
        fl_measure(wrapped.c_str(), textW, textH, 0);
        const int W = std::max(textX + textW + kMargin, buttonsW + 2 * kMargin);
        const int bodyH = std::max(textH, withIcon ? 32 : 0);
        const int H = kMargin + bodyH + kMargin + kButtonH + kMargin;
        size(W, H);
        begin();
        if (withIcon)
            new Icon(kMargin, kMargin, type);
        new Text(textX, kMargin, textW, bodyH, wrapped, kFontSize);
        int x = (W - buttonsW) / 2;
        for (size_t i = 0; i < choices_.size(); ++i) {
            // The first button is the default one: Return presses it.
            Fl_Button* b =
                i == 0
                    ? new Fl_Return_Button(x, H - kMargin - kButtonH, kButtonW, kButtonH, choices_[i].label)
                    : new Fl_Button(x, H - kMargin - kButtonH, kButtonW, kButtonH, choices_[i].label);
            b->labelsize(12);
            b->callback(
                [](Fl_Widget* w, void* id) {
                    static_cast<Box*>(w->window())->answer_ =
                        static_cast<int>(reinterpret_cast<intptr_t>(id));
                },
                reinterpret_cast<void*>(static_cast<intptr_t>(choices_[i].id)));
            x += kButtonW + kGap;
        }
        end();
        // Escape and the close box come here.
        callback([](Fl_Widget* w, void*) {
            auto* box = static_cast<Box*>(w);
            if (box->escape_)
                box->answer_ = box->escape_;
        });
        centreModal(*this, owner);
    }

    int run() {
        show();
        while (shown() && answer_ == 0)
            Fl::wait();
        hide();
        if (answer_)
            return answer_;
        return escape_ ? escape_ : choices_.back().id;
    }

private:
    std::vector<Choice> choices_;
    int escape_;
    int answer_ = 0;
};

}  // namespace

void centreModal(Fl_Window& dialog, Fl_Window* owner) {
    dialog.set_modal();
    int x = (Fl::w() - dialog.w()) / 2, y = (Fl::h() - dialog.h()) / 2;
    if (owner && owner->shown()) {
        x = owner->x() + (owner->w() - dialog.w()) / 2;
        y = owner->y() + (owner->h() - dialog.h()) / 2;
    }
    // An owner near the screen's edge would push part of the dialog (its buttons) off it.
    dialog.position(std::max(Fl::x(), std::min(x, Fl::x() + Fl::w() - dialog.w())),
                    std::max(Fl::y(), std::min(y, Fl::y() + Fl::h() - dialog.h())));
}

std::vector<std::string> wrapLines(const std::string& text, int maxWidth,
                                   const std::function<int(const std::string&)>& width) {
    std::vector<std::string> lines;
    const auto finish = [&lines](std::string line) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    };
    std::string line;
    std::size_t afterBlank = std::string::npos;  // where the line may end: after its last blank
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\n') {
            finish(line);
            line.clear();
            afterBlank = std::string::npos;
            ++at;
            continue;
        }
        // One character: its lead byte and the UTF-8 bytes that continue it.
        std::size_t length = 1;
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        const std::string character = text.substr(at, length);
        // A blank never makes a line too wide: it is dropped at a break.
        if (character != " " && !line.empty() && width(line + character) > maxWidth) {
            if (afterBlank != std::string::npos && afterBlank < line.size()) {
                finish(line.substr(0, afterBlank));
                line.erase(0, afterBlank);
            } else {
                finish(line);
                line.clear();
            }
            afterBlank = std::string::npos;
            continue;  // the same character again, after what is left of the line
        }
        line += character;
        if (character == " ")
            afterBlank = line.size();
        at += length;
    }
    finish(line);
    return lines;
}

int runMessageBox(const std::string& text, const std::string& caption, UINT type, Fl_Window* owner) {
    Box box(text, caption, type, owner);
    return box.run();
}

}  // namespace win32fltk
