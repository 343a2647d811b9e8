// SPDX-License-Identifier: MIT
#include "support/formnames.h"

#include <algorithm>
#include <array>

namespace vellimor::test {
namespace {

// Keeps a fixed table of form names with their captions and answers look-ups from it. Both
// functions read the same constant array, one handing out a view of the whole and the other a
// pointer to one row, so nothing is copied and the results stay valid for the whole run. The name
// is the key, because many rows share a caption. The size is written out: an added row needs it
// raised, and a removed row would leave a blank entry at the end until it is lowered.
constexpr std::array<FormName, 80> kFormNames{{
    {"Form00", "首頁"},
    {"Form0", "心理測驗"},
    {"Form1", "心理測驗"},
    {"Form2", "心理測驗"},
    {"Form3", "心理測驗"},
    {"Form4", "心理測驗"},
    {"Form5", "心理測驗"},
    {"Form6", "心理測驗"},
    {"Form7", "心理測驗"},
    {"Form8", "心理測驗"},
    {"Form9", "心理測驗"},
    {"Form10", "心理測驗"},
    {"Form11", "心理測驗"},
    {"Form12", "心理測驗"},
    {"Form13", "心理測驗"},
    {"Form14", "心理測驗"},
    {"Form15", "心理測驗"},
    {"Form16", "心理測驗"},
    {"Form17", "心理測驗"},
    {"Form18", "心理測驗"},
    {"Form19", "心理測驗"},
    {"Form20", "心理測驗"},
    {"Form21", "心理測驗"},
    {"Form22", "心理測驗"},
    {"Form23", "心理測驗"},
    {"Form24", "心理測驗"},
    {"Form25", "心理測驗"},
    {"Form26", "心理測驗"},
    {"Form27", "心理測驗"},
    {"Form28", "心理測驗"},
    {"Form29", "心理測驗"},
    {"Form30", "心理測驗"},
    {"Form31", "心理測驗"},
    {"Form32", "心理測驗"},
    {"Form33", "心理測驗"},
    {"Form34", "心理測驗"},
    {"Form35", "心理測驗"},
    {"Form36", "心理測驗"},
    {"Form128", "心理測驗"},
    {"Form129", "心理測驗"},
    {"Form130", "心理測驗"},
    {"Form131", "心理測驗"},
    {"Form57", "結果１"},
    {"Form58", "結果２"},
    {"Form59", "結果３"},
    {"Form60", "結果４"},
    {"Form61", "結果５"},
    {"Form62", "結果６"},
    {"Form63", "結果７"},
    {"Form64", "結果８"},
    {"Form37", "財運結果1"},
    {"Form38", "財運結果2"},
    {"Form39", "財運結果3"},
    {"Form40", "財運結果4"},
    {"Form66", "星座"},
    {"form100", "火象星座"},
    {"form101", "土象星座"},
    {"form102", "風象星座"},
    {"form103", "水象星座"},
    {"form104", "火象星座"},
    {"form105", "土象星座"},
    {"form106", "風象星座"},
    {"form107", "水象星座"},
    {"form108", "火象星座"},
    {"form109", "土象星座"},
    {"form110", "風象星座"},
    {"form111", "水象星座"},
    {"Form65", "生肖"},
    {"form77", "鼠"},
    {"form78", "牛"},
    {"form79", "虎"},
    {"form80", "兔"},
    {"form81", "龍"},
    {"form82", "蛇"},
    {"form83", "馬"},
    {"form84", "羊"},
    {"form85", "猴"},
    {"form86", "雞"},
    {"form87", "狗"},
    {"form88", "豬"},
}};

}  // namespace

std::span<const FormName> formNames()
{
    return kFormNames;
}

const FormName* findFormName(std::string_view name)
{
    // The match is exact and case-sensitive: "Form66" and "form100" are found, while "form66" runs
    // to the end and gives nullptr.
    const auto it = std::find_if(kFormNames.begin(), kFormNames.end(),
                                 [&](const FormName& entry) { return entry.name == name; });
    return it == kFormNames.end() ? nullptr : &*it;
}

}  // namespace vellimor::test
