#pragma once
// What the shensha tests share: the thirty-three names in the library's order,
// and charts that are not four sexagenary pillars (each carries stars when
// read whole; 甲子 丙子 戊子 庚子 has 将星 on every pillar).

namespace bazi::testing {

inline const char* const kShensha[] = {
    "天乙贵人", "天德贵人", "月德贵人", "天医",     "咸池", "驿马", "将星",
    "华盖",     "童子",     "元辰",     "指背",     "卷舌", "空亡", "太极贵人",
    "文昌贵人", "国印贵人", "天德合",   "月德合",   "金舆", "禄神", "羊刃",
    "红艳煞",   "红鸾",     "天喜",     "劫煞",     "亡神", "灾煞", "孤辰",
    "寡宿",     "魁罡",     "阴差阳错", "十恶大败", "天赦"};

inline const char* const kSpoiltCharts[] = {"",
                                            "甲子丙子",
                                            "甲子丙子戊子庚",
                                            "甲丑丙子戊子庚子",
                                            "甲子丙子戊子中子",
                                            "甲子丙子戊子庚子壬子",
                                            "子甲丙子戊子庚子",
                                            "甲子丙子戊子庚x子",
                                            "甲子丙子戊子x庚子"};

}  // namespace bazi::testing
