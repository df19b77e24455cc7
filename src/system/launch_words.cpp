/*
 * Splits a launch text into words in one pass over its bytes, then lets the caller's isProgram
 * judge the first word to tell a program from a document.
 */
#include "system/launch_words.h"

std::vector<Text> SplitLaunchWords(const Text& launchText) {
    std::vector<Text> words;
    Text word;
    bool inWord = false;  // a word has begun, if only with an empty pair of quotes
    bool quoted = false;
    for (const char byte : launchText) {
        if (byte == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (byte == ' ' || byte == '\t')) {
            // Leading or repeated blanks find no word begun and add nothing.
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += byte;
            inWord = true;
        }
    }
    // The last word has no blank after it to store it, nor has one whose quote was left open.
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

LinuxLaunch DecideLinuxLaunch(const Text& launchText,
                              const std::function<bool(const Text& word)>& isProgram) {
    LinuxLaunch launch;
    launch.Words = SplitLaunchWords(launchText);
    // Blank text has no first word, so the emptiness test must precede Words[0].
    launch.StartsProgram = !launch.Words.empty() && isProgram(launch.Words[0]);
    // Blanks are what separates words: spaces and tabs.
    const size_t first = launchText.find_first_not_of(" \t");
    // Cut from the raw text, so quotes and inner blanks stay; " notes.txt " has first 1 and last
    // 9, giving 9 bytes.
    launch.Document =
        first == Text::npos
            ? Text()
            : launchText.substr(first, launchText.find_last_not_of(" \t") - first + 1);
    return launch;
}
