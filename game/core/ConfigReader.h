#pragma once

#include <string>

// Reader of the game's key-and-value text files ("speedRun: 4.5" lines).
//
// A line declares a key when its first word is the key immediately followed by a colon; the value is
// the next word(s) on that line. Every other line is ignored, and the first declaration wins.
// Failures are thrown as FileErrors whose messages name the key and the file.
//
// Every getter sees the file as it is on disk. A level load builds hundreds of readers on the same
// few files, so by default each file is parsed once and its declarations are kept by path; a getter
// only checks the file's identity, size and times and parses it again when they changed. Inside a
// LoadScope even that check is made once per file.
class ConfigReader {
public:
    // Throws "Config file \"<path>\" could not be opened." when the path is not a readable regular
    // file (a folder is refused here rather than read as an empty file), and RegularFile's message
    // when the file is too large to be read (so does every getter).
    explicit ConfigReader(const std::string& path);

    float getFloat(const std::string& key) const;
    int getInt(const std::string& key) const;
    // The first word after the key; "" when the declaring line holds nothing more.
    std::string getString(const std::string& key) const;
    // The value read as an integer: 0 is false, anything else true.
    bool getBool(const std::string& key) const;
    // True when some line declares the key; a missing file or key throws nothing (a file grown too
    // large to be read since the reader was made still throws RegularFile's message).
    bool hasKey(const std::string& key) const;

    const std::string& getPath() const { return path; }

    // Keeping parsed files (on by default). Off, every getter reads and parses the file anew; the
    // load benchmark compares the two.
    static void setCaching(bool on);
    static bool isCaching();

    // While one is alive, a file checked or parsed once is taken as it was, without asking the disk
    // again: a level load reads the same few files thousands of times and none of them changes under
    // it. Scopes nest; with caching off they change nothing.
    class LoadScope {
    public:
        LoadScope();
        ~LoadScope();
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
    };

private:
    // The rest of the first line declaring the key; false when no line declares it.
    bool lookup(const std::string& key, std::string* rest) const;
    // lookup() that throws the "not found" message when no line declares the key.
    std::string findValue(const std::string& key) const;
    [[noreturn]] void throwBadValue(const std::string& key, const char* kind) const;

    std::string path;
};
