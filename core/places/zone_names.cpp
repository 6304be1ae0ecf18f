/*
 * Maps a tz zone name to a fixed GBK Chinese name for its principal place, by a linear scan of a
 * constant table of 72 pairs. PlaceList uses it to give zone entries a Chinese name as well as
 * their English one.
 */
#include "places/zone_names.h"

#include <array>
#include <utility>

namespace bazi::places {
namespace {

// The places births abroad most often come from, by the names of the
// zones' principal places.
constexpr std::array<std::pair<std::string_view, std::string_view>, 72> kNames = {{
    {"Africa/Cairo", "开罗"},
    {"Africa/Johannesburg", "约翰内斯堡"},
    {"Africa/Lagos", "拉各斯"},
    {"Africa/Nairobi", "内罗毕"},
    {"America/Anchorage", "安克雷奇"},
    {"America/Argentina/Buenos_Aires", "布宜诺斯艾利斯"},
    {"America/Bogota", "波哥大"},
    {"America/Chicago", "芝加哥"},
    {"America/Denver", "丹佛"},
    {"America/Edmonton", "埃德蒙顿"},
    {"America/Halifax", "哈利法克斯"},
    {"America/Havana", "哈瓦那"},
    {"America/Lima", "利马"},
    {"America/Los_Angeles", "洛杉矶"},
    {"America/Mexico_City", "墨西哥城"},
    {"America/New_York", "纽约"},
    {"America/Panama", "巴拿马"},
    {"America/Phoenix", "凤凰城"},
    {"America/Santiago", "圣地亚哥"},
    {"America/Sao_Paulo", "圣保罗"},
    {"America/Toronto", "多伦多"},
    {"America/Vancouver", "温哥华"},
    {"America/Winnipeg", "温尼伯"},
    {"Asia/Almaty", "阿拉木图"},
    {"Asia/Bangkok", "曼谷"},
    {"Asia/Colombo", "科伦坡"},
    {"Asia/Dhaka", "达卡"},
    {"Asia/Dubai", "迪拜"},
    {"Asia/Ho_Chi_Minh", "胡志明市"},
    {"Asia/Jakarta", "雅加达"},
    {"Asia/Jerusalem", "耶路撒冷"},
    {"Asia/Karachi", "卡拉奇"},
    {"Asia/Kathmandu", "加德满都"},
    {"Asia/Kolkata", "加尔各答"},
    {"Asia/Kuala_Lumpur", "吉隆坡"},
    {"Asia/Kuching", "古晋"},
    {"Asia/Makassar", "望加锡"},
    {"Asia/Manila", "马尼拉"},
    {"Asia/Pyongyang", "平壤"},
    {"Asia/Riyadh", "利雅得"},
    {"Asia/Seoul", "首尔"},
    {"Asia/Singapore", "新加坡"},
    {"Asia/Tashkent", "塔什干"},
    {"Asia/Tehran", "德黑兰"},
    {"Asia/Tokyo", "东京"},
    {"Asia/Ulaanbaatar", "乌兰巴托"},
    {"Asia/Vladivostok", "符拉迪沃斯托克"},
    {"Asia/Yangon", "仰光"},
    {"Atlantic/Reykjavik", "雷克雅未克"},
    {"Australia/Adelaide", "阿德莱德"},
    {"Australia/Brisbane", "布里斯班"},
    {"Australia/Melbourne", "墨尔本"},
    {"Australia/Perth", "珀斯"},
    {"Australia/Sydney", "悉尼"},
    {"Europe/Amsterdam", "阿姆斯特丹"},
    {"Europe/Athens", "雅典"},
    {"Europe/Berlin", "柏林"},
    {"Europe/Brussels", "布鲁塞尔"},
    {"Europe/Dublin", "都柏林"},
    {"Europe/Istanbul", "伊斯坦布尔"},
    {"Europe/Lisbon", "里斯本"},
    {"Europe/London", "伦敦"},
    {"Europe/Madrid", "马德里"},
    {"Europe/Moscow", "莫斯科"},
    {"Europe/Paris", "巴黎"},
    {"Europe/Rome", "罗马"},
    {"Europe/Stockholm", "斯德哥尔摩"},
    {"Europe/Vienna", "维也纳"},
    {"Europe/Warsaw", "华沙"},
    {"Europe/Zurich", "苏黎世"},
    {"Pacific/Auckland", "奥克兰"},
    {"Pacific/Honolulu", "檀香山"},
}};

}  // namespace

// The scan compares exactly and is case-sensitive, returning the first pair with an equal zone.
// The view points into the static constant table, so it stays valid after the call. A zone not in
// the table gives an empty view, which the caller treats as having no Chinese name.
std::string_view chineseNameOfZone(std::string_view zone) {
  for (const auto& [name, chinese] : kNames) {
    if (name == zone) return chinese;
  }
  return {};
}

}  // namespace bazi::places
