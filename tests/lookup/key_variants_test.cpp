#include "lookup/key_variants.h"

#include <gtest/gtest.h>

#include "lookup_fixture.h"

namespace tolm {
namespace {

class Variants : public LookupFixture {
  protected:
    std::vector<std::pair<SoundKey, std::string>> keys_of(const char* word) {
        KeyRecorder recorder;
        session->lookup.trace = &recorder;
        look(word);
        session->lookup.trace = nullptr;
        return recorder.keys;
    }
};

using Keys = std::vector<std::pair<SoundKey, std::string>>;

SoundKey key(const char* code) {
    return make_sound_key(code);
}

TEST_F(Variants, KeysReadBehindTheMainKey) {
    open({"go	to move	goes|went", "ok	fine	"});
    struct Case {
        const char* typed;
        Keys keys;
    };
    const Case cases[] = {
        {"went", {{key("wnt"), "main key"}, {key("g"), "irregular form"}}},
        {"sunken", {{key("snkn"), "main key"}, {key("Yk"), "irregular form"}}},
        {"sungs",
         {{key("sngs"), "main key"},
          {key("sn"), "two-symbol variant"},
          {key("s"), "one-symbol variant"}}},
        {"loves",
         {{key("lvs"), "main key"},
          {key("l"), "lvs variant"},
          {key("lv"), "lvs variant"},
          {key("lf"), "lvs variant"}}},
        // Two symbols: only the one-symbol key; one symbol: no variant.
        {"bat", {{key("bt"), "main key"}, {key("b"), "one-symbol variant"}}},
    };
    for (const Case& c : cases) {
        const Keys got = keys_of(c.typed);
        ASSERT_GE(got.size(), c.keys.size()) << c.typed;
        EXPECT_EQ(Keys(got.begin(), got.begin() + static_cast<long>(c.keys.size())), c.keys)
            << c.typed;
    }
    // A one-symbol code reads no variant (and a two-letter word gets no second try).
    EXPECT_EQ(keys_of("bo"), (Keys{{key("b"), "main key"}}));
}

TEST_F(Variants, SecondTryReadsOnlyWhatTheFirstDidNot) {
    open({"soccer	a game	", "nation	a people	"});
    // soker (s k r) -> soccer (s k s r): the same first two symbols, no variant on the second try.
    EXPECT_EQ(keys_of("soker"), (Keys{{key("skr"), "main key"},
                                      {key("sk"), "two-symbol variant"},
                                      {key("s"), "one-symbol variant"},
                                      {key("sksr"), "main key"}}));
    // nashun (n s h n) -> natiun (n t n): only the first symbol is the same.
    EXPECT_EQ(keys_of("nashun"), (Keys{{key("nshn"), "main key"},
                                       {key("ns"), "two-symbol variant"},
                                       {key("n"), "one-symbol variant"},
                                       {key("ntn"), "main key"},
                                       {key("nt"), "two-symbol variant"}}));
    EXPECT_STREQ(session->state.first_try_prefix, "ns");
}

TEST_F(Variants, ShortCodeEntryFoundThroughItsForms) {
    // "be" is filed under the key of "b"; its form "being" is found from "beeing" (b n g).
    open({"be	to exist	being|been"});
    const LookupState& s = look("beeing");
    EXPECT_NE(s.match_state, match_none);
    EXPECT_EQ(head_of(s.selected_slot), "be");
    EXPECT_STREQ(s.chosen_form, "being");
}

}  // namespace
}  // namespace tolm
