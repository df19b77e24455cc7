/*
 * Parses a window tree from JSON and picks out the window that has the focus. JsonReader goes
 * through the text once by recursive descent; at_ is its only position, and each successful read
 * leaves it just behind what was consumed. FocusedNode then searches the parsed values depth
 * first, and FocusedSwayWindow copies the wanted members into its result. The nodes are pointers
 * into a tree local to that function, so they must not leave it.
 */
#include "system/sway_tree.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Just enough JSON for sway's tree: objects, arrays, strings (escapes other than \uXXXX kept
// as the escaped character), numbers, true, false and null.
struct JsonValue {
    // Type tells which of the fields below holds the value; the others keep their defaults.
    enum Kind { Null, Bool, Number, String, Array, Object } Type = Null;
    bool Truth = false;
    double Value = 0;
    Text Chars;
    std::vector<JsonValue> Items;
    std::vector<std::pair<Text, JsonValue>> Members;

    // Returns the first member of that name, or null if there is none, which includes values that
    // are not objects. The pointer holds only while this value lives and its Members do not
    // change.
    const JsonValue* Member(const char* name) const {
        for (const auto& member : Members) {
            if (member.first == name) {
                return &member.second;
            }
        }
        return nullptr;
    }
};

class JsonReader {
  public:
    explicit JsonReader(const Text& text) : text_(text) {}

    // Reads one value; false on text that is not JSON or nests deeper than sway ever does.
    bool Read(JsonValue& value, int depth = 0) {
        SkipSpace();
        // The limit bounds the recursion and so the stack: the outermost value has depth 0, each
        // container adds one, and a value at depth 65 is refused.
        if (depth > 64 || at_ >= text_.size()) {
            return false;
        }
        const char first = text_[at_];
        if (first == '{' || first == '[') {
            return ReadContainer(value, depth);
        }
        if (first == '"') {
            value.Type = JsonValue::String;
            return ReadString(value.Chars);
        }
        for (const auto& word : {std::make_pair("true", true), std::make_pair("false", false)}) {
            // compare stops at the end of the text, so a cut-off "tru" does not match; it falls
            // through to strtod, which consumes nothing, and the read fails.
            if (text_.compare(at_, Text(word.first).size(), word.first) == 0) {
                value.Type = JsonValue::Bool;
                value.Truth = word.second;
                at_ += Text(word.first).size();
                return true;
            }
        }
        // Type is left alone here, so the caller must pass a fresh value, whose Type is Null
        // already.
        if (text_.compare(at_, 4, "null") == 0) {
            at_ += 4;
            return true;
        }
        char* end = nullptr;
        value.Type = JsonValue::Number;
        value.Value = std::strtod(text_.c_str() + at_, &end);
        const size_t used = static_cast<size_t>(end - (text_.c_str() + at_));
        at_ += used;
        // Whatever none of the cases above recognised ends here, and zero characters used means it
        // was not a number either.
        return used > 0;
    }

  private:
    // Expects at_ on the opening bracket, which Read has seen but not consumed.
    bool ReadContainer(JsonValue& value, int depth) {
        const bool object = text_[at_++] == '{';
        value.Type = object ? JsonValue::Object : JsonValue::Array;
        const char close = object ? '}' : ']';
        for (bool first = true;; first = false) {
            SkipSpace();
            // The closing bracket is tested before the comma, so "[]" ends in the first round. In
            // "[1,2]" the comma is demanded only from the second round on, and "[1,]" fails
            // because Read finds no value at the bracket.
            if (at_ < text_.size() && text_[at_] == close) {
                ++at_;
                return true;
            }
            if (!first && !Expect(',')) {
                return false;
            }
            JsonValue item;
            Text name;
            if (object) {
                SkipSpace();
                if (!ReadString(name) || !Expect(':')) {
                    return false;
                }
            }
            if (!Read(item, depth + 1)) {
                return false;
            }
            if (object) {
                value.Members.emplace_back(std::move(name), std::move(item));
            } else {
                value.Items.push_back(std::move(item));
            }
        }
    }

    bool ReadString(Text& out) {
        if (!Expect('"')) {
            return false;
        }
        while (at_ < text_.size() && text_[at_] != '"') {
            // The backslash is dropped and the next character taken as it is, so an escaped quote
            // does not end the string: a\"b becomes a"b.
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
                ++at_;
            }
            out += text_[at_++];
        }
        return Expect('"');
    }

    // Skips blanks in any case but consumes the character only when it matches, so a caller may
    // report the failure or stop there.
    bool Expect(char wanted) {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != wanted) {
            return false;
        }
        ++at_;
        return true;
    }

    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t')) {
            ++at_;
        }
    }

    // Held by reference: the text must outlive the reader.
    const Text& text_;
    size_t at_ = 0;
};

const JsonValue* FocusedNode(const JsonValue& node) {
    // A node is tested before its children, and the first match in depth-first order ends the
    // search.
    const JsonValue* focused = node.Member("focused");
    if (focused != nullptr && focused->Type == JsonValue::Bool && focused->Truth) {
        return &node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        const JsonValue* list = node.Member(children);
        if (list == nullptr) {
            continue;
        }
        // Items is empty for a value that is not an array, so such a list is simply passed over.
        for (const JsonValue& child : list->Items) {
            if (const JsonValue* found = FocusedNode(child)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Accepts a null node, which lets callers pass on a failed lookup untested, such as the missing
// "window_properties" of a window.
Text StringMember(const JsonValue* node, const char* name) {
    const JsonValue* member = node == nullptr ? nullptr : node->Member(name);
    return member != nullptr && member->Type == JsonValue::String ? member->Chars : Text();
}

}  // namespace

SwayWindow FocusedSwayWindow(const Text& treeJson) {
    SwayWindow window;
    JsonValue tree;
    if (!JsonReader(treeJson).Read(tree)) {
        return window;
    }
    const JsonValue* node = FocusedNode(tree);
    const Text type = StringMember(node, "type");
    if (node == nullptr || (type != "con" && type != "floating_con")) {
        return window;
    }
    window.Found = true;
    const JsonValue* pid = node->Member("pid");
    // A null, missing or non-positive pid leaves Pid at 0. A double holds whole numbers up to 2^53
    // exactly, so a process number survives the conversion.
    if (pid != nullptr && pid->Type == JsonValue::Number && pid->Value > 0) {
        window.Pid = static_cast<int64_t>(pid->Value);
    }
    window.AppId = StringMember(node, "app_id");
    window.X11Class = StringMember(node->Member("window_properties"), "class");
    return window;
}
