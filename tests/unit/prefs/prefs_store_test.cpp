// The store's contract, run over both stores: kinds, defaults, kind mismatch,
// replacement, case, erase. SqlitePrefs also runs it again after a reopen.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/prefs/Prefs.h"
#include "tests/unit/prefs/TempDir.h"

using engine::MemoryPrefs;
using engine::PrefsStore;
using engine::PrefsValue;
using engine::SqlitePrefs;

namespace {

// The alternative held by value decides which setter and which getter are used.
struct Case {
    const char* key;
    PrefsValue value;
};

// Every kind, its edges, and keys and texts that would break a store that
// pasted them into SQL.
const std::vector<Case>& cases() {
    // Built once, so the returned reference stays valid. The "nul" text passes its length, as
    // otherwise it would end at the embedded zero byte.
    static const std::vector<Case> all = {
        {"energy", int32_t{10}},
        {"FirstTime", int32_t{-1}},
        {"intMin", std::numeric_limits<int32_t>::min()},
        {"intMax", std::numeric_limits<int32_t>::max()},
        {"zero", int32_t{0}},
        {"sensitivity", 5.0f},
        {"volume", 0.1f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"DailyBonus", std::string("8/16/2017 2:23:00 PM")},
        {"empty", std::string()},
        {"title", std::string("能量满")},
        {"x'); DROP TABLE prefs; --", std::string("'; DELETE FROM prefs; --")},
        {"with\"quote", std::string("line1\nline2\t\"q\"")},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(5000, 'z')},
    };
    return all;
}

// get_if gives null for a kind the value does not hold, so only the matching setter runs.
void write(PrefsStore& s, const Case& c) {
    if (auto i = std::get_if<int32_t>(&c.value)) s.setInt(c.key, *i);
    if (auto f = std::get_if<float>(&c.value)) s.setFloat(c.key, *f);
    if (auto t = std::get_if<std::string>(&c.value)) s.setString(c.key, *t);
}

// The value reads back exactly as its own kind, and as the caller's default as any other kind.
void expectHolds(const PrefsStore& s, const Case& c) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(s.hasKey(c.key));
    if (auto i = std::get_if<int32_t>(&c.value)) {
        // The defaults 77, 7.5 and "dflt" occur in none of the cases, so a returned default cannot
        // be mistaken for a stored value.
        EXPECT_EQ(s.getInt(c.key, 77), *i);
        EXPECT_EQ(s.getFloat(c.key, 7.5f), 7.5f);
        EXPECT_EQ(s.getString(c.key, "dflt"), "dflt");
    }
    if (auto f = std::get_if<float>(&c.value)) {
        // Compared bit by bit, because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(c.key, 7.5f)), std::bit_cast<uint32_t>(*f));
        EXPECT_EQ(s.getInt(c.key, 77), 77);
        EXPECT_EQ(s.getString(c.key, "dflt"), "dflt");
    }
    if (auto t = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(s.getString(c.key, "dflt"), *t);
        EXPECT_EQ(s.getInt(c.key, 77), 77);
        EXPECT_EQ(s.getFloat(c.key, 7.5f), 7.5f);
    }
}

// make gets the test's folder; the memory store ignores it.
struct StoreFactory {
    const char* name;
    std::function<std::unique_ptr<PrefsStore>(const std::string& dir)> make;
};

// GoogleTest finds this by argument lookup and prints the name in its messages instead of the
// parameter's raw bytes.
void PrintTo(const StoreFactory& f, std::ostream* os) {
    *os << f.name;
}

class PrefsStoreTest : public ::testing::TestWithParam<StoreFactory> {
protected:
    // Must stay declared before store: members are destroyed in reverse order, so the store is
    // closed before its folder is removed.
    testutil::TempDir dir;
    std::unique_ptr<PrefsStore> store = GetParam().make(dir.path());
};

TEST_P(PrefsStoreTest, AbsentKeysReadAsTheDefaultOfTheirKind) {
    EXPECT_EQ(store->getInt("energy"), 0);
    EXPECT_EQ(store->getFloat("sensitivity"), 0.f);
    EXPECT_EQ(store->getString("DailyBonus"), "");
    EXPECT_EQ(store->getInt("energy", 10), 10);
    EXPECT_EQ(store->getFloat("sensitivity", 5.f), 5.f);
    EXPECT_EQ(store->getString("DailyBonus", "none"), "none");
    // Asking with a default does not store that default.
    EXPECT_FALSE(store->hasKey("DailyBonus"));
}

TEST_P(PrefsStoreTest, EveryKindReadsBackAndMismatchedReadsGiveTheDefault) {
    for (const Case& c : cases()) write(*store, c);
    // Reading starts only after everything is written, so a key that overwrote another one would
    // show up here.
    for (const Case& c : cases()) expectHolds(*store, c);
}

TEST_P(PrefsStoreTest, NanReadsBackAsNan) {
    // Kept out of cases() because expectHolds compares exact bits, while here any NaN will do.
    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.f)));
}

TEST_P(PrefsStoreTest, KeysAreCaseSensitive) {
    store->setInt("energy", 3);
    // Both spellings are written before either is read, so a store that folded case would return 4
    // for "energy".
    store->setInt("Energy", 4);
    EXPECT_EQ(store->getInt("energy"), 3);
    EXPECT_EQ(store->getInt("Energy"), 4);
    EXPECT_FALSE(store->hasKey("ENERGY"));
}

TEST_P(PrefsStoreTest, WritingAnotherKindReplacesTheValue) {
    store->setInt("k", 1);
    store->setString("k", "text");
    // A key holds one value of one kind: after the text is written, the old int must not be found
    // beside it.
    EXPECT_EQ(store->getInt("k", -5), -5);
    EXPECT_EQ(store->getString("k"), "text");
    store->setFloat("k", 2.5f);
    EXPECT_EQ(store->getString("k", "gone"), "gone");
    EXPECT_EQ(store->getFloat("k"), 2.5f);
    store->setInt("k", 9);
    EXPECT_EQ(store->getInt("k"), 9);
    EXPECT_EQ(store->getFloat("k", -1.f), -1.f);
}

TEST_P(PrefsStoreTest, DeleteAllErasesEveryKeyAndTheStoreGoesOn) {
    for (const Case& c : cases()) write(*store, c);
    store->deleteAll();
    for (const Case& c : cases()) EXPECT_FALSE(store->hasKey(c.key)) << c.key;
    EXPECT_EQ(store->getInt("energy"), 0);
    // Erasing must leave the store usable, not closed or without its table.
    store->setInt("energy", 10);
    EXPECT_EQ(store->getInt("energy"), 10);
}

// Runs each TEST_P once per store. The last argument puts the store's name into the test name,
// where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsStoreTest,
    ::testing::Values(
        StoreFactory{"Memory", [](const std::string&) { return std::make_unique<MemoryPrefs>(); }},
        StoreFactory{"Sqlite", [](const std::string& d) { return SqlitePrefs::open(d + "/prefs.sqlite"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefs, EveryValueSurvivesCloseAndReopen) {
    testutil::TempDir dir;
    const std::string path = dir / "nested/folder/prefs.sqlite";  // parent folders are made
    {
        auto store = SqlitePrefs::open(path);
        // The same key is written as an int and then as text, so a leftover int would be seen
        // after the reopen.
        store->setInt("replaced", 1);
        store->setString("replaced", "now text");
        for (const Case& c : cases()) write(*store, c);
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }  // closing commits what is pending
    // The first store is gone by now, so everything read below has to come from the file.
    auto store = SqlitePrefs::open(path);
    for (const Case& c : cases()) expectHolds(*store, c);
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.f)));
    EXPECT_EQ(store->getString("replaced"), "now text");
    EXPECT_EQ(store->getInt("replaced", -3), -3);
    EXPECT_FALSE(store->hasKey("never"));
}

TEST(PrefsAccessPoint, WorksBeforeInstallAndForwardsToTheInstalledStore) {
    engine::Prefs::setInt("early", 4);  // the built-in memory store
    EXPECT_EQ(engine::Prefs::getInt("early"), 4);

    auto mem = std::make_unique<MemoryPrefs>();
    // Taken before the move, which leaves mem empty. It is not used after install(nullptr) below.
    MemoryPrefs* raw = mem.get();
    engine::Prefs::install(std::move(mem));
    EXPECT_EQ(&engine::Prefs::store(), raw);
    // Installing a store does not carry over what the earlier one held.
    EXPECT_FALSE(engine::Prefs::hasKey("early"));
    engine::Prefs::setInt("energy", 10);
    engine::Prefs::setFloat("volume", 0.5f);
    engine::Prefs::setString("name", "Vasya");
    // Reads the store directly, which proves the static call reached it and not some other store.
    EXPECT_EQ(raw->getInt("energy"), 10);
    EXPECT_EQ(engine::Prefs::getFloat("volume"), 0.5f);
    EXPECT_EQ(engine::Prefs::getString("name"), "Vasya");
    // With the memory store, these two calls only need to go through.
    engine::Prefs::flush();
    engine::Prefs::tick();
    engine::Prefs::deleteAll();
    EXPECT_FALSE(engine::Prefs::hasKey("energy"));
    // The access point is shared by the whole process, so the test does not leave its own store
    // behind for later ones.
    engine::Prefs::install(nullptr);  // back to a fresh memory store
    EXPECT_FALSE(engine::Prefs::hasKey("name"));
}

}  // namespace
