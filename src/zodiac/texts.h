// SPDX-License-Identifier: MIT
// The career and love texts of the twelve animal pages, shown in Label4.
//
// Every text has the heading "事業運勢：", the career paragraph, the heading
// "感情運勢：" and the love paragraph, each on its own line with CR LF line
// breaks. Most pages keep an empty line between the two parts; the rat's
// page instead ends its career paragraph with a run of spaces, and the ox's
// and the rooster's pages start the second heading's line with a run of
// spaces (the rooster's headings also end in an ASCII colon). Some texts end
// with line breaks of their own. All of these belong to the text as shown.
#pragma once

#include <string_view>

namespace vellimor::zodiac {

inline constexpr std::string_view kRatText =
    "事業運勢：\r\n"
    "今年工作順風順水，與同事相處融洽，談生意也容易成交，加上吉星高照，職場上的貴人多為女性。"
    "                              "  // 30 spaces
    "\r\n"
    "感情運勢：\r\n"
    "今年感情運勢順利，單身的人有機會展開新的戀情，不過感情甜蜜之餘也會帶來煩惱，還可能遇上拖泥帶水的麻煩事，需要多加留意。";

inline constexpr std::string_view kOxText =
    "事業運勢：\r\n"
    "今年事業難有突破，即使升職，也只是工作加重，薪水卻沒跟著增加；職場上是非口舌不斷，說話要格外謹慎。\r\n"
    "                                                                   "  // 67 spaces, then the second heading on the same line
    "感情運勢：\r\n"
    "今年感情運勢平穩，未婚而有意成家的人，宜慎選良辰吉日舉行婚禮；至於目前還沒有對象的人，今年受到華蓋星的影響，恐怕還是只能形單影隻。\r\n";

inline constexpr std::string_view kTigerText =
    "事業運勢：\r\n"
    "今年事業運勢不錯，只要做好平常的工作，就有亮眼的成績，但今年並不適合轉換跑道，就算遇到不順也能逢凶化吉，努力付出終會得到應有的回報。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年沒有桃花星，感情生活平靜無波，但單身者難以碰上心儀的對象，不妨順其自然就好。";

inline constexpr std::string_view kRabbitText =
    "事業運勢：\r\n"
    "今年事業宜靜不宜動，若有轉換工作的打算，最好等到今年過後再說，與同事意見不合時要多忍耐。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年感情運勢多變，就算是交往穩定的情侶，也難免會有些小問題需要面對，這段感情最後會走向何方，關鍵還是掌握在自己的手中。\r\n";

inline constexpr std::string_view kDragonText =
    "事業運勢：\r\n"
    "今年事業運勢亨通，凡事都能順利成功，又有貴人從旁扶持，職位與權勢都有希望提升。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年沒有桃花星，單身的人不容易遇到理想的對象，已有伴侶的人感情則相當穩定，單身者不妨在流年桃花位（西南方）擺放粉晶，以增強自己的桃花運。";

inline constexpr std::string_view kSnakeText =
    "事業運勢：\r\n"
    "今年事業運勢平穩，原本打算換工作的人，不如暫時打消念頭，安心留在目前的工作崗位上，凡事按部就班，不要操之過急，就能過得平安順遂。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年沒有桃花星，感情運勢相當平穩，已婚的人感情安定，未婚的人則會維持單身，難有新的進展。\r\n";

inline constexpr std::string_view kHorseText =
    "事業運勢：\r\n"
    "今年運勢起伏不定，雖然人緣不錯，卻因為工作性質容易招惹麻煩，是非口舌也特別多，凡事都要小心。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年感情運勢起伏較大，對單身的人來說反而有利，容易遇到心動的對象，有家室者則要提防短暫的露水姻緣，以免傷害自己原本的感情。";

inline constexpr std::string_view kGoatText =
    "事業運勢：\r\n"
    "今年地位與權力有機會提升，但大多只是虛名而已，對財運並沒有太大幫助。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年完全沒有桃花星，感情運勢非常穩定，不過情緒起伏不定，容易和配偶發生口角，爭吵次數也比往常更多，只要及早敞開心胸，與對方好好溝通，便能避免許多無謂的爭執。\r\n\r\n";

inline constexpr std::string_view kMonkeyText =
    "事業運勢：\r\n"
    "今年的事業運明顯比往年旺盛許多，只要專心努力工作就好，不必為其他事情想太多。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年感情運勢大致穩定，但是情緒比較敏感，容易因小事鬧彆扭，難免有小爭吵，加上今年沒有桃花星，單身的人想要找到歸宿會比較困難。\r\n";

inline constexpr std::string_view kRoosterText =
    "事業運勢:\r\n"
    "今年事業運勢有好有壞，本來權力與財富都有上升的機會，可惜流年犯太歲，成敗關鍵就看自己的努力，以及風水上的佈局了。\r\n"
    "                                                                   "  // 67 spaces, then the second heading on the same line
    "感情運勢:\r\n"
    "流年沒有桃花星，有伴的人感情變化不大，但平靜之中仍不免有爭吵，需要多些耐心。";

inline constexpr std::string_view kDogText =
    "事業運勢：\r\n"
    "今年事業可能有變動，不過變動的幅度不大，也許是調到其他部門，或是換個不同的職務；公司裡是非口舌多，對同事要多些包容與耐心。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年命盤中沒有桃花星，感情運非常穩定，已婚者感情不會有變化，未婚者今年也不太可能步入禮堂。";

inline constexpr std::string_view kPigText =
    "事業運勢：\r\n"
    "今年有驛馬星入命，出差增多，人也比較奔波勞碌，還有換工作的機會，遇到合適的不妨把握，是非口舌並不嚴重。\r\n"
    "\r\n"
    "感情運勢：\r\n"
    "今年沒有桃花星，感情運勢還算穩定，但受到孤辰星的影響，情緒容易反覆無常，也容易和伴侶發生爭吵，好在都不嚴重，財運則會略受影響。";

}  // namespace vellimor::zodiac
