/*
 * Checks how characters missing from the keyboard layout are typed by borrowing keycodes that
 * carry no symbol. The tests follow the steps of a run: find the spare keycodes, divide the events
 * into chunks that fit on them, work out what each chunk binds and unbinds, then write only what
 * is still ours and give it back at the end. A small model of the server plays whole runs, with
 * and without a layout switch halfway. The last tests cover how long a chunk's bindings are held
 * and how a window's ping replies are recognised.
 */
#include "keys/spare_keycodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// X11 writes a character outside Latin-1 as 0x1000000 plus its code point, so U+0416 becomes
// 0x1000416.
const uint32_t X = 0x1000416;  // Ж
// A Latin-1 character is its own keysym, without the offset.
const uint32_t Y = 0xe9;       // é
const uint32_t Z = 0x101f600;  // 😀
// The euro sign has an older keysym of its own, which happens to equal its code point, so it too
// goes without the offset.
const uint32_t W = 0x20ac;     // €

// The keysyms lie in one flat list, KeysymsPerKeycode to a keycode, starting at MinKeycode. In the
// first row keycodes 8 to 11 have two each: 8 and 10 hold only zeros and are spare, while 11 has a
// symbol on its second level and is not. Starting at 254, three empty entries reach 256, which no
// keycode can be, so only 254 and 255 are returned.
TEST(SpareKeycodes, AreTheKeycodesWithoutAnySymbol) {
    const struct {
        const char* label;
        CoreKeyMap map;
        std::vector<uint8_t> expected;
    } rows[] = {
        {"empty and filled keycodes", {8, 2, {0, 0, 0x61, 0x41, 0, 0, 0, 0x62}}, {8, 10}},
        {"a symbol on a higher level only", {8, 3, {0, 0, 0x40, 0, 0, 0}}, {9}},
        {"none spare", {8, 1, {0x61, 0x62}}, {}},
        {"keycodes below 8 never", {6, 1, {0, 0, 0, 0x61}}, {8}},
        {"keycodes above 255 never", {254, 1, {0, 0, 0}}, {254, 255}},
        {"a trailing partial keycode is ignored", {8, 2, {0x61, 0, 0}}, {}},
        {"no keysyms per keycode", {8, 0, {}}, {}},
        {"nothing", {8, 2, {}}, {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SpareKeycodes(row.map), row.expected) << row.label;
    }
}

struct ChunkRow {
    // The events of a chunk run from first up to but not including end, so a chunk's end is the
    // next one's first.
    size_t first, end;
    std::vector<KeyBinding> bindings;
};

// New keysyms take the spare keycodes in the order given, and a keysym already in the chunk keeps
// its keycode. When a new one finds no place, the chunk ends just before that event and the
// keycodes start over: with spares 8 and 10, X goes on 8 and Y on 10, so Z at event 6 opens the
// second chunk on 8. With two levels, the first level of all the spares is filled before any Shift
// level, which puts Z on the Shift level of 8 instead.
TEST(PlanSpareBindings, BindsAsManyKeysymsAsThereAreSpareKeycodesPerChunk) {
    const struct {
        const char* label;
        // One entry per event, so a press and its release each carry the keysym. 0 marks an event
        // that borrows nothing.
        std::vector<uint32_t> keysyms;
        std::vector<uint8_t> spare;
        std::vector<ChunkRow> chunks;
        // One entry per event again. 0 means that no keycode was borrowed, either because none was
        // needed or because there was no spare one.
        std::vector<uint8_t> keycodes;
        int levels = 0;                     // 0: the default, one level
        std::vector<uint8_t> levelOf = {};  // each event's level, where levels is given
    } rows[] = {
        {"nothing borrowed", {0, 0}, {8, 10}, {{0, 2, {}}}, {0, 0}},
        {"no events", {}, {8}, {{0, 0, {}}}, {}},
        {"one character, press and release",
         {0, X, X, 0},
         {8, 10},
         {{0, 4, {{8, X}}}},
         {0, 8, 8, 0}},
        {"two chunks when three keysyms meet two spares",
         {0, X, X, 0, Y, Y, Z, Z},
         {8, 10},
         {{0, 6, {{8, X}, {10, Y}}}, {6, 8, {{8, Z}}}},
         {0, 8, 8, 0, 10, 10, 8, 8}},
        {"a keysym met again reuses its keycode",
         {X, X, Y, Y, X, X, Z, Z},
         {8, 10},
         {{0, 6, {{8, X}, {10, Y}}}, {6, 8, {{8, Z}}}},
         {8, 8, 10, 10, 8, 8, 8, 8}},
        {"a keysym of an earlier chunk is bound again",
         {X, X, Y, Y, X, X},
         {9},
         {{0, 2, {{9, X}}}, {2, 4, {{9, Y}}}, {4, 6, {{9, X}}}},
         {9, 9, 9, 9, 9, 9}},
        {"plain keys after the last character stay in its chunk",
         {X, X, 0, 0},
         {9},
         {{0, 4, {{9, X}}}},
         {9, 9, 0, 0}},
        {"plain keys between chunks go with the earlier one",
         {X, X, 0, 0, Y, Y},
         {9},
         {{0, 4, {{9, X}}}, {4, 6, {{9, Y}}}},
         {9, 9, 0, 0, 9, 9}},
        {"spare keycodes given unsorted, bindings sorted",
         {X, X, Y, Y, W, W},
         {200, 93, 8},
         {{0, 6, {{8, W}, {93, Y}, {200, X}}}},
         {200, 200, 93, 93, 8, 8}},
        {"no spare keycode: characters left out", {0, X, X, 0}, {}, {{0, 4, {}}}, {0, 0, 0, 0}},
        {"two levels, fewer keysyms than spare keycodes: first levels only",
         {0, X, X, Y, Y},
         {8, 10},
         {{0, 5, {{8, X}, {10, Y}}}},
         {0, 8, 8, 10, 10},
         2,
         {0, 0, 0, 0, 0}},
        {"two levels, three keysyms on two spare keycodes: one chunk",
         {0, X, X, 0, Y, Y, Z, Z},
         {8, 10},
         {{0, 8, {{8, X, Z}, {10, Y}}}},
         {0, 8, 8, 0, 10, 10, 8, 8},
         2,
         {0, 0, 0, 0, 0, 0, 1, 1}},
        {"two levels, a keysym met again on its Shift level",
         {X, X, Z, Z, X, X, Z, Z},
         {8},
         {{0, 8, {{8, X, Z}}}},
         {8, 8, 8, 8, 8, 8, 8, 8},
         2,
         {0, 0, 1, 1, 0, 0, 1, 1}},
        {"two levels, the third keysym on one spare keycode begins the next chunk",
         {X, X, Y, Y, Z, Z},
         {9},
         {{0, 4, {{9, X, Y}}}, {4, 6, {{9, Z}}}},
         {9, 9, 9, 9, 9, 9},
         2,
         {0, 0, 1, 1, 0, 0}},
    };
    for (const auto& row : rows) {
        // A row without a level count calls the planner without one, so the default argument
        // itself is under test.
        const SpareBindingPlan plan = row.levels == 0
                                          ? PlanSpareBindings(row.keysyms, row.spare)
                                          : PlanSpareBindings(row.keysyms, row.spare, row.levels);
        // An ASSERT, because the loop below indexes plan.Chunks by the row's count and would read
        // past the end of a shorter plan.
        ASSERT_EQ(plan.Chunks.size(), row.chunks.size()) << row.label;
        for (size_t i = 0; i < row.chunks.size(); ++i) {
            EXPECT_EQ(plan.Chunks[i].FirstEvent, row.chunks[i].first) << row.label << " #" << i;
            EXPECT_EQ(plan.Chunks[i].EndEvent, row.chunks[i].end) << row.label << " #" << i;
            EXPECT_EQ(plan.Chunks[i].Bindings, row.chunks[i].bindings) << row.label << " #" << i;
        }
        EXPECT_EQ(plan.KeycodeOfEvent, row.keycodes) << row.label;
        if (row.levels != 0) {
            EXPECT_EQ(plan.LevelOfEvent, row.levelOf) << row.label;
        }
    }
}

// Every event typed exactly once, and every borrowed event's keycode carries its keysym in
// its own chunk: a long mixed run over a handful of spare keycodes.
TEST(PlanSpareBindings, EveryBorrowedEventFindsItsKeysymInItsChunk) {
    std::vector<uint32_t> keysyms;
    for (uint32_t i = 0; i < 2000; ++i) {
        // Every fifth step borrows a keysym, and the step is pushed twice as press and release,
        // which makes 4000 events. The sum starts at 0x1000400, so a borrowed event never gets the
        // 0 that marks a plain one. The remainder runs through 97 different keysyms, far more than
        // the 7 or 14 places of a chunk.
        const uint32_t keysym = i % 5 == 0 ? 0x1000400 + (i * 7) % 97 : 0;
        keysyms.push_back(keysym);
        keysyms.push_back(keysym);
    }
    const std::vector<uint8_t> spare = {8, 93, 97, 103, 120, 132, 149};
    // Indexed by the level count itself, so slot 0 stays unused.
    size_t chunksOfLevels[3] = {0, 0, 0};
    for (const int levels : {1, 2}) {
        const SpareBindingPlan plan = PlanSpareBindings(keysyms, spare, levels);
        size_t next = 0;
        std::vector<size_t> places;  // of each chunk
        for (const BindingChunk& chunk : plan.Chunks) {
            // Each chunk has to begin where the one before ended. Together with the check after
            // the loop that the last end is the number of events, this shows that no event is
            // skipped or typed twice.
            EXPECT_EQ(chunk.FirstEvent, next);
            places.push_back(0);
            for (const KeyBinding& binding : chunk.Bindings) {
                // A keycode bound on both levels takes two places, since it carries two keysyms.
                places.back() += binding.Shifted != 0 ? 2 : 1;
                EXPECT_TRUE(levels == 2 || binding.Shifted == 0) << levels;
            }
            EXPECT_LE(places.back(), spare.size() * static_cast<size_t>(levels));
            for (size_t event = chunk.FirstEvent; event < chunk.EndEvent; ++event) {
                if (keysyms[event] == 0) {
                    EXPECT_EQ(plan.KeycodeOfEvent[event], 0) << event;
                    continue;
                }
                // The search covers only this chunk's bindings: a keysym bound in an earlier chunk
                // may be gone from the keymap by now. It has to succeed before key is dereferenced
                // below.
                const auto key = std::find_if(
                    chunk.Bindings.begin(), chunk.Bindings.end(),
                    [&](const KeyBinding& b) { return b.Keycode == plan.KeycodeOfEvent[event]; });
                ASSERT_NE(key, chunk.Bindings.end()) << event;
                EXPECT_EQ(plan.LevelOfEvent[event] == 0 ? key->Keysym : key->Shifted,
                          keysyms[event])
                    << event << " levels " << levels;
            }
            next = chunk.EndEvent;
        }
        EXPECT_EQ(next, keysyms.size());
        // Full chunks: only the last may take fewer than all places.
        for (size_t i = 0; i + 1 < places.size(); ++i) {
            // A chunk that closed with places left would cost the run an extra keymap change. The
            // loop condition adds 1 to i rather than taking 1 from the size, which would wrap
            // around for an empty plan.
            EXPECT_EQ(places[i], spare.size() * static_cast<size_t>(levels)) << i;
        }
        chunksOfLevels[levels] = plan.Chunks.size();
    }
    // 14 keysyms to a chunk take fewer changes than 7 to a chunk.
    EXPECT_LT(chunksOfLevels[2], chunksOfLevels[1]);
}

// A change lists what to bind and, separately, the keycodes of the chunk before that this chunk
// does not bind again. With spares 8, 10 and 12, the first chunk takes all three for X, Y and Z; W
// then goes on 8, so 10 and 12 are unbound. Keycode 8 is left out of that list because binding it
// anew replaces its old keysym.
TEST(PlanKeymapChanges, BindsEachChunkAndUnbindsWhatTheChunkBeforeLeftOver) {
    const struct {
        const char* label;
        std::vector<uint32_t> keysyms;
        std::vector<uint8_t> spare;
        std::vector<std::vector<uint8_t>> unbind;  // of each chunk's change
        // The keycodes used by any chunk, each once and in ascending order, whatever the order of
        // the spare list: 200 and 93 come back as 93, 200.
        std::vector<uint8_t> borrowed;
    } rows[] = {
        {"nothing borrowed: nothing changed", {0, 0}, {8}, {{}}, {}},
        {"one chunk", {0, X, X, 0}, {8, 10}, {{}}, {8}},
        {"one keycode bound again: nothing to unbind", {0, 0, X, X, Y, Y}, {9}, {{}, {}}, {9}},
        {"the second chunk binds fewer: the first one's other keycodes unbound",
         {X, X, Y, Y, Z, Z, W, W},
         {8, 10, 12},
         {{}, {10, 12}},
         {8, 10, 12}},
        {"spare keycodes far apart", {X, X, Y, Y, Z, Z}, {200, 93}, {{}, {93}}, {93, 200}},
    };
    for (const auto& row : rows) {
        const SpareBindingPlan plan = PlanSpareBindings(row.keysyms, row.spare);
        const SpareKeymapChanges changes = PlanKeymapChanges(plan);
        ASSERT_EQ(changes.OfChunk.size(), row.unbind.size()) << row.label;
        for (size_t i = 0; i < row.unbind.size(); ++i) {
            EXPECT_EQ(changes.OfChunk[i].Bind, plan.Chunks[i].Bindings) << row.label << " #" << i;
            EXPECT_EQ(changes.OfChunk[i].Unbind, row.unbind[i]) << row.label << " #" << i;
        }
        EXPECT_EQ(changes.Borrowed, row.borrowed) << row.label;
    }
}

// A core keymap of keycodes 8..255, two keysyms a keycode, with symbols on `keys`.
CoreKeyMap KeymapWith(const std::vector<std::pair<uint8_t, std::vector<uint32_t>>>& keys) {
    CoreKeyMap map;
    map.MinKeycode = 8;
    map.KeysymsPerKeycode = 2;
    // Keycodes 8 to 255 are 248 in number, with two keysyms each.
    map.Keysyms.assign(248 * 2, 0);
    for (const auto& key : keys) {
        for (size_t level = 0; level < key.second.size(); ++level) {
            // Keycode 9 at level 1 lands at (9 - 8) * 2 + 1 = 3. A key may list at most two
            // symbols, as a third would spill into the next keycode's entries.
            map.Keysyms[(key.first - 8u) * 2 + level] = key.second[level];
        }
    }
    return map;
}

// The held table is indexed by keycode, so binding the same keycode twice would keep just the
// later binding.
HeldKeycodes Holding(const std::vector<KeyBinding>& bindings) {
    HeldKeycodes held = NoKeycodesHeld();
    for (const KeyBinding& binding : bindings) {
        held[binding.Keycode] = binding;
    }
    return held;
}

// Symbols of the user's own layout in the rows below, as opposed to X, Y, Z and W, which are
// borrowed.
const uint32_t a = 0x61, A = 0x41, b = 0x62;

// Three things are weighed for a keycode: what the chunk wants, what the run believes it holds,
// and what the server has now. One not held may be bound only while it is empty; one held may be
// rewritten only while it still shows our keysyms on both levels. So with X and Z held on 8 but X
// and A found there, the keycode is let go and Y is not bound.
TEST(PlanChunkWrite, WritesOnlyTheKeycodesThatChangeAndAreStillOurs) {
    const struct {
        const char* label;
        std::vector<KeyBinding> held;
        CoreKeyMap now;
        // The bindings come first, then the keycodes to unbind. An unbinding shows up among the
        // written keys as a binding to 0, such as {10, 0}.
        ChunkKeymapChange change;
        std::vector<KeyBinding> keys;
        // The lowest and highest keycode among the keys written. It stays at its default when
        // nothing is written.
        KeycodeSpan span;
        std::vector<uint8_t> letGo;
        // False when a wanted binding could not be made. Letting go of a keycode that was only to
        // be unbound does not count: in the row that lets go of 10, Z still gets its place on 8.
        bool allBound;
    } rows[] = {
        {"far apart: the keys between are not among the keys written",
         {},
         KeymapWith({{9, {a, A}}}),
         {{{8, X}, {200, Y}}, {}},
         {{8, X}, {200, Y}},
         {8, 200},
         {},
         true},
        {"neighbours and a gap",
         {},
         KeymapWith({}),
         {{{93, X}, {94, Y}, {96, Z}}, {}},
         {{93, X}, {94, Y}, {96, Z}},
         {93, 96},
         {},
         true},
        {"rebound on the chunk before's keycode, another one unbound",
         {{8, X}, {10, Y}},
         KeymapWith({{8, {X}}, {10, {Y}}}),
         {{{8, Z}}, {10}},
         {{8, Z}, {10, 0}},
         {8, 10},
         {},
         true},
        {"bound so already: nothing written",
         {{8, X}},
         KeymapWith({{8, {X}}}),
         {{{8, X}}, {}},
         {},
         {},
         {},
         true},
        {"a new layout put a key on a spare keycode: not ours to bind",
         {},
         KeymapWith({{8, {a, A}}}),
         {{{8, X}, {10, Y}}, {}},
         {{10, Y}},
         {10, 10},
         {},
         false},
        {"a new layout put a key on a keycode we held: let go, not unbound",
         {{8, X}, {10, Y}},
         KeymapWith({{8, {X}}, {10, {b}}}),
         {{{8, Z}}, {10}},
         {{8, Z}},
         {8, 8},
         {10},
         true},
        {"a keycode we held lost our keysym and still has to be bound: let go",
         {{8, X}},
         KeymapWith({{8, {a}}}),
         {{{8, X}}, {}},
         {},
         {},
         {8},
         false},
        {"two levels written together",
         {},
         KeymapWith({}),
         {{{8, X, Z}}, {}},
         {{8, X, Z}},
         {8, 8},
         {},
         true},
        {"held on two levels, bound on one by the next chunk",
         {{8, X, Z}},
         KeymapWith({{8, {X, Z}}}),
         {{{8, Y}}, {}},
         {{8, Y}},
         {8, 8},
         {},
         true},
        {"held on two levels, the same again: nothing written",
         {{8, X, Z}},
         KeymapWith({{8, {X, Z}}}),
         {{{8, X, Z}}, {}},
         {},
         {},
         {},
         true},
        {"held on two levels, a new layout changed the Shift level: let go",
         {{8, X, Z}},
         KeymapWith({{8, {X, A}}}),
         {{{8, Y}}, {}},
         {},
         {},
         {8},
         false},
    };
    for (const auto& row : rows) {
        const KeymapWrite write = PlanChunkWrite(row.change, Holding(row.held), row.now);
        EXPECT_EQ(write.Keys, row.keys) << row.label;
        EXPECT_EQ(write.Span, row.span) << row.label;
        EXPECT_EQ(write.LetGo, row.letGo) << row.label;
        EXPECT_EQ(write.AllBound, row.allBound) << row.label;
    }
}

// Giving back writes 0 to the held keycodes and touches no others. One that now carries somebody
// else's symbol is reported in letGo and left alone, because emptying it would take a key out of
// the user's new layout.
TEST(PlanGiveBack, EmptiesOnlyTheKeycodesThatStillHoldOurKeysyms) {
    const struct {
        const char* label;
        std::vector<KeyBinding> held;
        CoreKeyMap now;
        std::vector<KeyBinding> keys;
        KeycodeSpan span;
        std::vector<uint8_t> letGo;
    } rows[] = {
        {"nothing held: nothing written", {}, KeymapWith({{9, {a, A}}}), {}, {}, {}},
        {"two held far apart",
         {{8, X}, {200, Y}},
         KeymapWith({{8, {X}}, {9, {a, A}}, {200, {Y}}}),
         {{8, 0}, {200, 0}},
         {8, 200},
         {}},
        {"a new layout's key on one of them stays",
         {{8, X}, {9, Y}},
         KeymapWith({{8, {X}}, {9, {a, A}}}),
         {{8, 0}},
         {8, 8},
         {9}},
        {"emptied by someone else meanwhile: written empty again, harmless",
         {{8, X}},
         KeymapWith({}),
         {{8, 0}},
         {8, 8},
         {}},
    };
    for (const auto& row : rows) {
        const KeymapWrite write = PlanGiveBack(Holding(row.held), row.now);
        EXPECT_EQ(write.Keys, row.keys) << row.label;
        EXPECT_EQ(write.Span, row.span) << row.label;
        EXPECT_EQ(write.LetGo, row.letGo) << row.label;
    }
}

// The server's keymap as a run's writes leave it: each write changes its keycodes, nothing
// else. `SwitchLayout` stands for the user's layout switch between two chunks.
class ServerModel {
  public:
    explicit ServerModel(CoreKeyMap map) : map_(std::move(map)) {}
    // The keys of the span that are not among write.Keys go as the server holds them.
    void Send(const KeymapWrite& write) {
        for (const KeyBinding& key : write.Keys) {
            // A key outside the span is dropped here, so a span that is too narrow leaves the
            // model with the wrong keymap and fails the run below.
            if (key.Keycode >= write.Span.First && key.Keycode <= write.Span.Last) {
                Set(key.Keycode, {key.Keysym, key.Shifted});
            }
        }
    }
    // Replaces the whole keymap, borrowed keysyms included, while the caller's held table still
    // lists them.
    void SwitchLayout(const CoreKeyMap& map) { map_ = map; }
    const CoreKeyMap& Now() const { return map_; }
    // Lists the keycodes that differ from base on either level. Index 170 stands for keycode 170 /
    // 2 + 8 = 93. The result ascends by keycode, as a chunk's bindings do, so the two compare
    // directly. Base must have as many keysyms as the model's map.
    std::vector<KeyBinding> Bound(const CoreKeyMap& base) const {
        std::vector<KeyBinding> bound;
        for (size_t i = 0; i < map_.Keysyms.size(); i += 2) {
            if (map_.Keysyms[i] != base.Keysyms[i] || map_.Keysyms[i + 1] != base.Keysyms[i + 1]) {
                bound.push_back(
                    {static_cast<uint8_t>(i / 2 + 8), map_.Keysyms[i], map_.Keysyms[i + 1]});
            }
        }
        return bound;
    }

  private:
    void Set(uint8_t keycode, std::vector<uint32_t> syms) {
        syms.resize(2, 0);
        map_.Keysyms[(keycode - 8u) * 2] = syms[0];
        map_.Keysyms[(keycode - 8u) * 2 + 1] = syms[1];
    }
    CoreKeyMap map_;
};

// While a chunk is typed, the borrowed keycodes carry that chunk's keysyms and nothing left
// over from the chunk before, so a keycode of the earlier chunk cannot type a stale character;
// at the end the keymap is as it was, or, after a layout switch along the way, exactly the new
// layout.
TEST(PlanKeymapChanges, DuringEachChunkTheKeymapHoldsOnlyThatChunksCharacters) {
    std::vector<uint32_t> mixed;
    for (uint32_t i = 0; i < 2000; ++i) {
        const uint32_t keysym = i % 3 == 0 ? 0x1000400 + (i * 7) % 41 : 0;
        mixed.push_back(keysym);
        mixed.push_back(keysym);
    }
    // None of the spare lists below contains 9 or 11. Keycode 93 is in the long run's list, so
    // after the switch that run meets a symbol on a keycode it wanted to borrow.
    const CoreKeyMap us = KeymapWith({{9, {a, A}}, {11, {b}}});
    // The new layout has other symbols on keycodes the run does not borrow, and one on 93.
    const CoreKeyMap other = KeymapWith({{9, {b}}, {11, {a, A}}, {93, {a}}});
    const struct {
        const char* label;
        std::vector<uint32_t> keysyms;
        std::vector<uint8_t> spare;
    } rows[] = {
        {"the second chunk binds fewer keycodes", {X, X, Y, Y, Z, Z, W, W}, {8, 10, 12}},
        {"the second chunk puts other keysyms on the same keycodes",
         {X, X, Y, Y, Z, Z, X, X},
         {8, 10}},
        {"a long mixed run", mixed, {8, 93, 97, 103, 120, 132, 149}},
        {"three keysyms, then two of them again on two keycodes",
         {X, X, Y, Y, Z, Z, W, W, Y, Y},
         {8, 10}},
    };
    for (const auto& row : rows) {
        for (const int levels : {1, 2}) {
            const SpareBindingPlan plan = PlanSpareBindings(row.keysyms, row.spare, levels);
            const SpareKeymapChanges changes = PlanKeymapChanges(plan);
            ASSERT_EQ(changes.OfChunk.size(), plan.Chunks.size()) << row.label;
            for (const bool switched : {false, true}) {
                ServerModel server(us);
                HeldKeycodes held = NoKeycodesHeld();
                for (size_t i = 0; i < plan.Chunks.size(); ++i) {
                    // With two chunks the switch comes before the second, when the held table
                    // still describes the first. A plan of one chunk is switched before that
                    // chunk.
                    if (switched && i == plan.Chunks.size() / 2) {
                        server.SwitchLayout(other);
                    }
                    // The order matters: the write is planned from the keymap as it stands now,
                    // then sent, and then entered in held. The next chunk's plan relies on held to
                    // tell our own keysyms from the user's.
                    const KeymapWrite write =
                        PlanChunkWrite(changes.OfChunk[i], held, server.Now());
                    server.Send(write);
                    TakeWrite(held, write);
                    // A chunk that could not be bound in full cannot match its planned bindings,
                    // so only the final keymap is checked for it.
                    if (write.AllBound) {
                        EXPECT_EQ(
                            server.Bound(switched && i >= plan.Chunks.size() / 2 ? other : us),
                            plan.Chunks[i].Bindings)
                            << row.label << " #" << i << " switched " << switched;
                    }
                }
                // Planned from the current keymap as well, so after a switch it restores the new
                // layout and not the one the run began with.
                const KeymapWrite giveBack = PlanGiveBack(held, server.Now());
                server.Send(giveBack);
                TakeWrite(held, giveBack);
                EXPECT_EQ(server.Now().Keysyms, (switched ? other : us).Keysyms)
                    << row.label << " switched " << switched;
                EXPECT_EQ(held, NoKeycodesHeld()) << row.label;
            }
        }
    }
}

}  // namespace

// A chunk that binds nothing needs no hold, whatever the window supports. Otherwise an answer is
// awaited only if the window takes pings and fewer than two in a row went unanswered; in the
// remaining cases a fixed time has to do.
TEST(HoldOfChunk, WaitsForTheAnswerOnlyWhereOneCanCome) {
    const struct {
        const char* label;
        bool binds, takesPings;
        int unanswered;
        BindingHold expected;
    } rows[] = {
        {"nothing borrowed, nothing to hold", false, true, 0, BindingHold::Nothing},
        {"nothing borrowed, no pings", false, false, 0, BindingHold::Nothing},
        {"a window that answers pings", true, true, 0, BindingHold::UntilAnswer},
        {"a window without pings", true, false, 0, BindingHold::ForSettleTime},
        {"after one unanswered ping: waited for again", true, true, 1, BindingHold::UntilAnswer},
        {"after two in a row: hung", true, true, 2, BindingHold::ForSettleTime},
        {"after more", true, true, 5, BindingHold::ForSettleTime},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(HoldOfChunk(row.binds, row.takesPings, row.unanswered), row.expected)
            << row.label;
    }
}

// In the last row 0 stands in both the list and the ping atom. A bare search would find it, but an
// unknown atom must count as no ping.
TEST(ProtocolsTakePings, FindsThePingAmongTheProtocols) {
    const uint32_t kDelete = 301, kFocus = 302, kPing = 303;
    const struct {
        const char* label;
        std::vector<uint32_t> protocols;
        uint32_t ping;
        bool expected;
    } rows[] = {
        {"a GTK window", {kDelete, kFocus, kPing}, kPing, true},
        {"xterm: no ping", {kDelete}, kPing, false},
        {"no protocols", {}, kPing, false},
        {"the ping atom unknown", {0, kDelete}, 0, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ProtocolsTakePings(row.protocols, row.ping), row.expected) << row.label;
    }
}

// Data carries the protocol, the cookie and the window in that order. A window answers by sending
// the same message to the root, so a reply differs from what was sent only in the window it is
// addressed to. The cookie then separates the awaited answer from late ones: with a first cookie
// of 6990 and a last of 7000, 6990 to 6999 are earlier pings and 7000 is the awaited one.
TEST(ReplyToPing, IsTheSamePingSentBackToTheRoot) {
    const uint64_t kRoot = 0x100, kWindow = 0x1600007, kProtocols = 40, kPing = 41;
    const PingMessage sent = PingFor(kWindow, kProtocols, kPing, 7000);
    EXPECT_EQ(sent.Window, kWindow);
    EXPECT_EQ(sent.MessageType, kProtocols);
    EXPECT_EQ(sent.Data[0], kPing);
    EXPECT_EQ(sent.Data[1], 7000u);
    EXPECT_EQ(sent.Data[2], kWindow);
    // Starts from a correct answer, addressed to the root, and applies a single change, so a row
    // fails for one reason only.
    const auto changed = [&](auto change) {
        PingMessage message = sent;
        message.Window = kRoot;
        change(message);
        return message;
    };
    const struct {
        const char* label;
        PingMessage received;
        PingReply expected;
    } rows[] = {
        {"the answer", changed([](PingMessage&) {}), PingReply::Awaited},
        {"the answer to the run's first ping", changed([](PingMessage& m) { m.Data[1] = 6990; }),
         PingReply::Earlier},
        {"the answer to the ping before", changed([](PingMessage& m) { m.Data[1] = 6999; }),
         PingReply::Earlier},
        {"a cookie from before the run", changed([](PingMessage& m) { m.Data[1] = 6989; }),
         PingReply::Unrelated},
        {"a cookie after the last ping (the window manager's)",
         changed([](PingMessage& m) { m.Data[1] = 7001; }), PingReply::Unrelated},
        {"still addressed to the window", sent, PingReply::Unrelated},
        {"about another window", changed([](PingMessage& m) { m.Data[2] = 0x1800003; }),
         PingReply::Unrelated},
        {"another protocol", changed([](PingMessage& m) { m.Data[0] = 42; }), PingReply::Unrelated},
        {"another message type", changed([](PingMessage& m) { m.MessageType = 43; }),
         PingReply::Unrelated},
        {"format 8", changed([](PingMessage& m) { m.Format = 8; }), PingReply::Unrelated},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ReplyToPing(row.received, sent, 6990, kRoot), row.expected) << row.label;
    }
    // The cookies of a run that began just before the server's clock wrapped.
    const PingMessage wrapped = PingFor(kWindow, kProtocols, kPing, 3);
    // Here the first cookie is larger as a number than the last, so a plain comparison would
    // reject them all. Counted from 0xFFFFFFF0 modulo 2^32, cookie 0 is 16 steps on and the last
    // one, 3, is 19. Cookie 4 is 20 steps on, and 0xFFFFFFEF almost a full turn, so both fall
    // outside the run.
    const struct {
        const char* label;
        uint32_t cookie;
        PingReply expected;
    } wraps[] = {
        {"the last ping, after the wrap", 3, PingReply::Awaited},
        {"before the wrap", 0xFFFFFFF0u, PingReply::Earlier},
        {"at 0", 0, PingReply::Earlier},
        {"before the run", 0xFFFFFFEFu, PingReply::Unrelated},
        {"after the last", 4, PingReply::Unrelated},
    };
    for (const auto& row : wraps) {
        PingMessage received = wrapped;
        received.Window = kRoot;
        received.Data[1] = row.cookie;
        EXPECT_EQ(ReplyToPing(received, wrapped, 0xFFFFFFF0u, kRoot), row.expected) << row.label;
    }
}
