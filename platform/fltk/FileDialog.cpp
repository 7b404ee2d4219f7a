// FLTK's own file chooser rewrites a relative name into an absolute path on every keystroke and puts
// the cursor in front of it, so a typed name comes out scrambled; this small dialog keeps the name box
// a plain text box and resolves the name only when the user accepts it.
#include "platform/fltk/FileDialog.h"
#include "platform/fltk/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/filename.H>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win32fltk {

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder. A failing stat, such as
// on a missing path, gives false.
bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only regular files count; folders and missing paths give false.
bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An absolute path without "." and ".." parts or doubled slashes; a relative name is taken from base.
std::string resolve(const std::string& base, const std::string& name) {
    // Example: base "/home/a" and name "../b/./c" join to "/home/a/../b/./c". The parts home and a
    // are kept, .. drops a, then b and c are added, giving "/home/b/c".
    const std::string joined = !name.empty() && name[0] == '/' ? name : base + "/" + name;
    std::vector<std::string> parts;
    size_t at = 0;
    // Using <= makes sure the last part after the final slash is read. Empty parts from doubled or
    // trailing slashes are skipped below.
    while (at <= joined.size()) {
        size_t end = joined.find('/', at);
        if (end == std::string::npos)
            end = joined.size();
        const std::string part = joined.substr(at, end - at);
        // A .. at the root has nothing to pop and is ignored, so "/.." resolves to "/".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string currentDirectory() {
    char buffer[PATH_MAX];
    // Falls back to the root if getcwd fails, for example when the working directory is longer
    // than PATH_MAX.
    return ::getcwd(buffer, sizeof buffer) ? buffer : "/";
}

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    // Example: " x.lvl " gives "x.lvl"; text of only blanks gives an empty text.
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The active filter pair (nFilterIndex counts from 1; out of range means the first one).
struct Filter {
    std::string name;
    std::string pattern = "*";  // for fl_filename_match
};

// lpstrFilter is a run of zero-terminated strings, a name then its patterns for each pair, ended
// by an empty string. Example: "Levels", "*.lvl;*.txt", "All", "*.*" with nFilterIndex 1 gives
// name "Levels (*.lvl;*.txt)" and pattern "{*.lvl,*.txt}". Index 2 gives pattern "*".
Filter activeFilter(const OPENFILENAMEA& ofn) {
    Filter filter;
    const char* pair = ofn.lpstrFilter;
    // With no filter text the name stays empty and the pattern is *, which the dialog labels "All
    // files".
    if (!pair || !*pair)
        return filter;
    const char* chosen = pair;
    // Walks every pair up to the terminating empty string. chosen stays on the first pair unless
    // an index matches.
    for (DWORD index = 1; *pair; ++index) {
        if (index == ofn.nFilterIndex)
            chosen = pair;
        pair += std::strlen(pair) + 1;  // the name
        pair += std::strlen(pair) + 1;  // its pattern
    }
    // The pattern string begins right after the chosen name's terminator.
    const std::string patterns = chosen + std::strlen(chosen) + 1;
    filter.name = std::string(chosen) + " (" + patterns + ")";
    // "*.a;*.b" becomes "{*.a,*.b}"; "*.*" stands for every file, with or without a dot.
    std::vector<std::string> list;
    size_t at = 0;
    while (at <= patterns.size()) {
        size_t end = patterns.find(';', at);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string one = trimmed(patterns.substr(at, end - at));
        // A catch-all anywhere in the list makes the whole filter match everything, and the other
        // patterns are dropped.
        if (one == "*.*" || one == "*")
            return Filter{filter.name, "*"};
        if (!one.empty())
            list.push_back(one);
        at = end + 1;
    }
    // One pattern is used as it is; several become an FLTK brace alternation.
    if (list.size() == 1) {
        filter.pattern = list[0];
    } else if (!list.empty()) {
        filter.pattern = "{";
        for (size_t i = 0; i < list.size(); ++i)
            filter.pattern += (i ? "," : "") + list[i];
        filter.pattern += "}";
    }
    return filter;
}

// Label text shown as it stands ('@' starts a symbol in FLTK labels).
std::string literalLabel(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '@')
            out += '@';
    }
    return out;
}

class FileDialog {
public:
    // Every widget is created between the window's construction and end(), so each becomes the
    // window's child and is freed with it. Only the window itself is owned here.
    FileDialog(bool save, const OPENFILENAMEA& ofn, Fl_Window* owner)
        : ofn_(ofn), filter_(activeFilter(ofn)) {
        constexpr int W = 500, H = 380;
        window_ = std::make_unique<Fl_Double_Window>(W, H);
        // An absent or empty title falls back to "Save As" or "Open", by mode.
        window_->copy_label(ofn.lpstrTitle && *ofn.lpstrTitle ? ofn.lpstrTitle : (save ? "Save As" : "Open"));
        folderBox_ = new Fl_Box(10, 10, W - 60, 25);
        folderBox_->box(FL_DOWN_BOX);
        folderBox_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        folderBox_->labelsize(12);
        auto* up = new Fl_Button(W - 45, 10, 35, 25, "@8->");
        up->tooltip("Up one folder");
        // Each button only records a Pending value; run() then carries it out.
        up->callback(act<Pending::Up>, this);
        list_ = new Fl_Hold_Browser(10, 45, W - 20, H - 150);
        list_->format_char(0);  // names are shown as they are, never as formatting
        list_->column_char(0);
        list_->textsize(12);
        // The list calls back on every click, even on a line that is already selected, so a double
        // click on the selected entry is still seen.
        list_->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
        list_->callback([](Fl_Widget*, void* self) { static_cast<FileDialog*>(self)->listClicked(); }, this);
        name_ = new Fl_Input(100, H - 95, W - 110, 25, "File name:");
        name_->textsize(12);
        name_->labelsize(12);
        auto* type = new Fl_Box(100, H - 65, W - 110, 25);
        type->box(FL_DOWN_BOX);
        type->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        type->labelsize(12);
        type->copy_label(literalLabel(filter_.name.empty() ? "All files" : filter_.name).c_str());
        auto* typeLabel = new Fl_Box(10, H - 65, 90, 25, "Files of type:");
        typeLabel->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
        typeLabel->labelsize(12);
        auto* ok = new Fl_Return_Button(W - 200, H - 33, 90, 25, save ? "Save" : "Open");
        ok->callback(act<Pending::Accept>, this);
        auto* cancel = new Fl_Button(W - 100, H - 33, 90, 25, "Cancel");
        cancel->callback(act<Pending::Cancel>, this);
        window_->end();
        // The close box and Escape cancel.
        window_->callback(act<Pending::Cancel>, this);
        centreModal(*window_, owner);

        // A relative initial folder is resolved against the working directory. A folder that does
        // not exist falls back to the working directory.
        std::string folder = ofn.lpstrInitialDir && *ofn.lpstrInitialDir
                                 ? resolve(currentDirectory(), ofn.lpstrInitialDir)
                                 : currentDirectory();
        if (!isDirectory(folder))
            folder = currentDirectory();
        // A name already in the caller's buffer is offered; a folder part of it is opened.
        std::string initial =
            ofn.lpstrFile ? std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile)) : "";
        // Example: "maps/x.lvl" opens folder/maps if that folder exists and offers "x.lvl". The
        // name part is kept even when the folder part does not exist.
        if (const size_t slash = initial.rfind('/'); slash != std::string::npos) {
            const std::string dir = resolve(folder, initial.substr(0, slash + 1));
            if (isDirectory(dir))
                folder = dir;
            initial = initial.substr(slash + 1);
        }
        name_->value(initial.c_str());
        showFolder(folder);
    }

    // The chosen path, or an empty text when cancelled.
    std::string run() {
        window_->show();
        name_->take_focus();
        // Fl::wait handles events until Cancel, or an accept that succeeds, hides the window.
        while (window_->shown()) {
            Fl::wait();
            // Actions run here, outside the widgets' own event handling: they rebuild the list and
            // may open message boxes.
            const Pending pending = pending_;
            // The value is read and cleared on each pass, so every recorded action runs once.
            pending_ = Pending::None;
            switch (pending) {
                case Pending::None: break;
                // resolve drops the last folder; at the root it stays at the root.
                case Pending::Up: showFolder(resolve(folder_, "..")); break;
                case Pending::Open: showFolder(openFolder_); break;
                case Pending::Accept: accept(); break;
                case Pending::Cancel:
                    // The empty result is how runFileDialog knows the user cancelled.
                    result_.clear();
                    window_->hide();
                    break;
            }
        }
        return result_;
    }

private:
    enum class Pending { None, Up, Open, Accept, Cancel };
    template <Pending P>
    static void act(Fl_Widget*, void* self) {
        static_cast<FileDialog*>(self)->pending_ = P;
    }

    void showFolder(const std::string& folder) {
        folder_ = folder;
        folderBox_->copy_label(literalLabel(folder).c_str());
        list_->clear();
        dirent** entries = nullptr;
        // Entries are sorted case-insensitively with numbers in numeric order. A count of zero or
        // less adds nothing and leaves the list empty.
        const int count = fl_filename_list(folder.c_str(), &entries, fl_casenumericsort);
        // Folders first, then the files that match the filter; hidden entries stay hidden.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < count; ++i) {
                std::string name = entries[i]->d_name;
                // fl_filename_list ends folder names with a slash. It is removed here so the name
                // can be tested and joined.
                if (!name.empty() && name.back() == '/')
                    name.pop_back();
                // Skipping names with a leading dot also drops the . and .. entries; the Up button
                // takes their place.
                if (name.empty() || name[0] == '.')
                    continue;
                // Folder or file is decided by stat on the joined path, and the two passes use it
                // to list folders before files.
                const bool folderEntry = isDirectory(folder + "/" + name);
                if (folderEntry != (pass == 0))
                    continue;
                // Folders are never filtered. Data 1 marks a folder line for listClicked, and null
                // marks a file.
                if (folderEntry)
                    list_->add((name + "/").c_str(), reinterpret_cast<void*>(1));
                else if (fl_filename_match(name.c_str(), filter_.pattern.c_str()))
                    list_->add(name.c_str(), nullptr);
            }
        }
        if (count > 0)
            fl_filename_free_list(&entries, count);
        list_->topline(1);
        window_->redraw();
    }

    void listClicked() {
        // value() is 0 when no line is selected.
        const int line = list_->value();
        if (line <= 0)
            return;
        std::string name = list_->text(line);
        const bool folder = list_->data(line) != nullptr;
        // Removes the slash that was added after a folder name for display.
        if (folder)
            name.pop_back();
        // A positive event_clicks() means this click continues a double click.
        if (Fl::event_clicks() > 0) {
            // Double click: open the folder, or take the file.
            if (folder) {
                openFolder_ = resolve(folder_, name);
                // Only recorded here, because opening the folder rebuilds the list whose callback
                // is running.
                pending_ = Pending::Open;
                return;
            }
            name_->value(name.c_str());
            pending_ = Pending::Accept;
            return;
        }
        // A single click on a file copies its name into the box; a single click on a folder
        // changes nothing.
        if (!folder)
            name_->value(name.c_str());
    }

    void accept() {
        // A blank name does nothing, and the dialog stays open.
        std::string name = trimmed(name_->value());
        if (name.empty())
            return;
        std::string path = resolve(folder_, name);
        // A typed folder name, or a path such as "..", navigates there and clears the box instead
        // of being returned.
        if (isDirectory(path)) {
            name_->value("");
            showFolder(path);
            return;
        }
        // Only the last path part is checked for a dot. With default extension lvl, "x" becomes
        // "x.lvl", but "x.old" is kept as it is.
        const std::string base = path.substr(path.rfind('/') + 1);
        if (ofn_.lpstrDefExt && *ofn_.lpstrDefExt && base.find('.') == std::string::npos)
            path += std::string(".") + ofn_.lpstrDefExt;
        // Checked after the extension is added, so the file that must exist is the one that would
        // be returned.
        if ((ofn_.Flags & OFN_FILEMUSTEXIST) && !isFile(path)) {
            runMessageBox(path + "\nFile not found.\nCheck the file name and try again.", window_->label(),
                          MB_OK | MB_ICONWARNING, window_.get());
            return;
        }
        if ((ofn_.Flags & OFN_OVERWRITEPROMPT) && isFile(path)) {
            // Any answer other than Yes keeps the dialog open.
            if (runMessageBox(path + " already exists.\nDo you want to replace it?", window_->label(),
                              MB_YESNO | MB_ICONWARNING, window_.get()) != IDYES)
                return;
        }
        result_ = path;
        window_->hide();
    }

    // A reference to the caller's structure; the dialog only lives within runFileDialog's call.
    const OPENFILENAMEA& ofn_;
    Filter filter_;
    std::unique_ptr<Fl_Double_Window> window_;
    Fl_Box* folderBox_ = nullptr;
    Fl_Hold_Browser* list_ = nullptr;
    Fl_Input* name_ = nullptr;
    std::string folder_;
    std::string openFolder_;
    std::string result_;
    // Set by widget callbacks and consumed once per pass of run().
    Pending pending_ = Pending::None;
};

}  // namespace

// Copies the path and its terminator into lpstrFile. On cancel, a null buffer, or a path too long
// for nMaxFile, it returns false and leaves the buffer as it was. For example, an nMaxFile of 10
// fits at most 9 characters.
bool runFileDialog(bool save, OPENFILENAMEA& ofn, Fl_Window* owner) {
    const std::string path = FileDialog(save, ofn, owner).run();
    if (path.empty() || !ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile)
        return false;
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace win32fltk
