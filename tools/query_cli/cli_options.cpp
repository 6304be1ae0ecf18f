#include "cli_options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "calendar/date_time_text.h"
#include "records/birth_details.h"
#include "records/chart_record.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace bazi::cli {

const char* const kUsage =
    "usage: bazi-query-cli [--conditions FILE|-] [--format csv|tsv|table|--stats|--count]\n"
    "                      [--timing] FILE.edb...\n"
    "       bazi-query-cli --stats [--baseline calendar|controls|both] [--controls K]\n"
    "                      [--seed S] [--window FROM..TO] [--births FILE] [--midnight]\n"
    "                      [--versus OTHER.json] [--distributions FILE.csv]\n"
    "                      [--half 探索|验证|全部] [--features LIST] [--strata FIELD]\n"
    "                      [--sensitivity] [--conditions FILE|-] [--timing] FILE.edb...\n"
    "       bazi-query-cli --stats-log FILE.edb...";

const char* const kHelp =
    "usage: bazi-query-cli [--conditions FILE|-] [--format csv|tsv|table|--stats|--count]\n"
    "                      [--timing] FILE.edb...\n"
    "       bazi-query-cli --stats [--baseline calendar|controls|both] [--controls K]\n"
    "                      [--seed S] [--window FROM..TO] [--births FILE] [--midnight]\n"
    "                      [--versus OTHER.json] [--distributions FILE.csv]\n"
    "                      [--half 探索|验证|全部] [--features LIST] [--strata FIELD]\n"
    "                      [--sensitivity] [--conditions FILE|-] [--timing] FILE.edb...\n"
    "       bazi-query-cli --stats-log FILE.edb...\n"
    "\n"
    "Loads the chart databases in the order given, runs the conditions over their\n"
    "charts and writes the matches, title row first, to standard output; the\n"
    "counts go to standard error.\n"
    "\n"
    "--conditions FILE  the conditions, a JSON file (UTF-8); - reads standard input\n"
    "--format FORMAT    csv (the default), tsv or table (aligned columns)\n"
    "--stats            instead of the matches, what they have in common beside the\n"
    "                   whole collection, as CSV: feature,n,k,share,N,K,base_share,\n"
    "                   lift,p,q, then calendar_share,calendar_p,control_mean,\n"
    "                   control_low,control_high,control_p,odds_ratio,or_low,or_high,\n"
    "                   lift_low,lift_high, then calendar_ratio,calendar_ratio_low,\n"
    "                   calendar_ratio_high,base_calendar_share,base_calendar_p,caution,\n"
    "                   forced; the features the conditions decide (缺:土 after 土 非0)\n"
    "                   come last, forced yes and no q; what the baselines used goes to\n"
    "                   standard error\n"
    "--baseline WHAT    with --stats, what else the matches are set beside: calendar\n"
    "                   (the default: the share of the time in the window whose chart\n"
    "                   has the feature), controls (shuffled control groups: births\n"
    "                   put together from the year, the day and the time of three\n"
    "                   matches) or both\n"
    "--controls K       the number of control groups (default 200); asks for them\n"
    "--seed S           the control groups' seed (default: a new one, printed on\n"
    "                   standard error); asks for them\n"
    "--window FROM..TO  the calendar's days, years (1950..1999) or dates\n"
    "                   (1950-01-01..1999-12-31), both ends included; default: the\n"
    "                   earliest to the latest 阳历生日 of the collection\n"
    "--births FILE      weigh the calendar's days by a CSV of births per month:\n"
    "                   year,month,births\n"
    "--midnight         in the calendar and the control groups the day changes at\n"
    "                   midnight, not at 23:00\n"
    "--versus OTHER.json  the matches against those of a second conditions file\n"
    "                   instead of the collection; N, K and base_share are then the\n"
    "                   second group's; charts in both groups are left out of both\n"
    "--distributions FILE.csv  also write the births by decade, solar month and\n"
    "                   时辰 of the matches, the collection and the calendar\n"
    "--half HALF        with --stats, the records it reads: 探索 (the default: the\n"
    "                   exploration half), 验证 (the validation half, kept fresh for\n"
    "                   confirming) or 全部 (the whole collection); each record's half\n"
    "                   is fixed by SHA-256 over its 姓名, 阳历生日 and 八字; the CSV's\n"
    "                   last column, half, names the choice\n"
    "--features LIST    with --stats, only the features named (\"日主:甲,月令:子\"),\n"
    "                   their q over those alone; with --half 验证 each confirmed\n"
    "                   one-sided in the direction the exploration half found:\n"
    "                   exploration_lift,exploration_q,confirm_p,confirm_q,confirmed\n"
    "                   (已验证 or 未验证), then repeat,earlier_confirmed,earlier_q,\n"
    "                   earlier_time: 重复验证 and the first result when the log of\n"
    "                   runs says these conditions confirmed the feature before\n"
    "--strata FIELD     with --stats, the matches against the collection within each\n"
    "                   text of a field of the record (籍贯, 学历, 备注, …) or of the\n"
    "                   birth detail 时间精度 or 资料来源 (records without it in one\n"
    "                   stratum 不详), pooled into one Mantel–Haenszel odds ratio\n"
    "                   per feature: the columns\n"
    "                   mh_or,mh_low,mh_high (Robins–Breslow–Greenland 95 % interval)\n"
    "                   and breslow_day_p (do the strata share one odds ratio?);\n"
    "                   after these pooled rows, each stratum's own table, ranked\n"
    "                   as a run over its records alone, the column stratum (just\n"
    "                   before half; empty on the pooled rows) naming it: its\n"
    "                   text, （空） for the empty one\n"
    "--sensitivity      with --features, each named feature rerun five ways: the\n"
    "                   other 子时 rule (charts re-cast from 阳历生日 where the rule\n"
    "                   changes them), without births within 15 minutes of a 节 or\n"
    "                   a 时辰's turn, births of 资料来源 AA and A only, without\n"
    "                   three-pillar charts, true solar time at the 经度 of the\n"
    "                   births on the Beijing clock that give one; the columns\n"
    "                   sens_midnight,sens_off_boundary,sens_grade_a,\n"
    "                   sens_four_pillars,sens_solar_time before half say 稳 (the\n"
    "                   same direction, q below 0.05 over the named) or 不稳, empty\n"
    "                   where a rerun keeps fewer than 30 matches or the records\n"
    "                   cannot feed it (no grade, no longitude: see standard error)\n"
    "--stats-log        the log of every --stats run over these files (and of the\n"
    "                   page 统计 over them), kept in the user's data folder, as CSV:\n"
    "                   time,half,charts,matches,feature_count,baselines,features,\n"
    "                   conditions,confirmations (of a run over 验证 with --features:\n"
    "                   each feature, 已验证 or 未验证, and its q); the number of runs\n"
    "                   and of features compared goes to standard error. A run that\n"
    "                   cannot be logged says so and goes on\n"
    "--count            only the count line (条件数：C  符合数：M), on standard output\n"
    "--timing           the load, index and query times on standard error, as\n"
    "                   sqlite3's .timer prints them (real, user and system seconds)\n"
    "--help             this text\n"
    "--version          the version\n"
    "\n"
    "The conditions file names each set row by group letter and row number, and\n"
    "each choice by the text the panel shows; a field left out keeps the panel's\n"
    "initial value:\n"
    "  {\"yinYangSwap\": false,\n"
    "   \"info\": {\"性别\": \"女\", \"学历\": \"本科\", \"职业\": [\"医生\"], \"事件\": "
    "[\"出国\"]},\n"
    "   \"rows\": [{\"group\": \"A\", \"row\": 1, \"subject\": \"金\", \"position\": \"天干\",\n"
    "             \"count\": \"3\", \"reveal\": \"透干\"}]}\n"
    "Groups: A chart elements, B hidden-stem elements, C stems, D branches,\n"
    "E hidden stems, F chart ten gods, G hidden-stem ten gods, H shensha,\n"
    "I relations between pillars, J growth stages, K 纳音, L the 流年 and 大运 of\n"
    "the record's dated events.\n"
    "A row of group H names one of the shensha\n"
    "  天乙贵人 天德贵人 月德贵人 天医 咸池 驿马 将星 华盖 童子 元辰 指背\n"
    "  卷舌 空亡 太极贵人 文昌贵人 国印贵人 天德合 月德合 金舆 禄神 羊刃\n"
    "  红艳煞 红鸾 天喜 劫煞 亡神 灾煞 孤辰 寡宿 魁罡 阴差阳错 十恶大败 天赦;\n"
    "its position is 不固定 or a pillar (年柱 … 时柱), its count the number of\n"
    "pillars that carry the star, 0 to 4 (魁罡 阴差阳错 十恶大败 天赦: the day\n"
    "pillar alone, 0 or 1).\n"
    "A row of group I names a kind of relation\n"
    "  天干五合 天干相冲 地支六合 地支六冲 三合 半合 拱合 三会 相刑 三刑 自刑\n"
    "  六害 六破 暗合;\n"
    "its position is 不固定, two pillars (年月 年日 年时 月日 月时 日时) for a kind\n"
    "of two, three (年月日 年月时 年日时 月日时) for 三合 三会 三刑, or one pillar\n"
    "an instance includes (含年柱 … 含时柱); its element (- any, 金 木 水 火 土) is\n"
    "for 天干五合 地支六合 三合 半合 拱合 三会 only; its count the instances, 0 to 6:\n"
    "  {\"group\": \"I\", \"row\": 1, \"subject\": \"地支六冲\", \"position\": \"日时\",\n"
    "   \"element\": \"-\", \"count\": \"非0\"}\n"
    "A row of group J names a growth stage (长生 沐浴 冠带 临官 帝旺 衰 病 死 墓 绝\n"
    "胎 养) of the reference stem (日主, 年干, 月干, 时干, or 本柱: each pillar's\n"
    "stem on its own branch); its position a branch (年支 … 时支), its count the\n"
    "branches, 0 to 4:\n"
    "  {\"group\": \"J\", \"row\": 1, \"subject\": \"帝旺\", \"reference\": \"日主\",\n"
    "   \"position\": \"月支\", \"count\": \"非0\"}\n"
    "A row of group K names one 纳音 (海中金 … 大海水) or any of an element (纳音金\n"
    "纳音木 纳音水 纳音火 纳音土); its position a pillar, its count the pillars:\n"
    "  {\"group\": \"K\", \"row\": 1, \"subject\": \"纳音金\", \"position\": \"年柱\",\n"
    "   \"count\": \"非0\"}\n"
    "A row of group L counts the record's events 流年事件1-5 that contain its\n"
    "event keyword (left out: every event), carry a year (\"1993年参军\") and show\n"
    "its subject in the item the row looks at: 流年天干十神 流年地支十神 流年天干\n"
    "流年地支 流年与日支 流年与日干, the same six of the 大运 in force that year\n"
    "(大运天干十神 大运地支十神 大运天干 大运地支 大运与日支 大运与日干; an event\n"
    "before the luck starts, or whose start is unknown, is not counted),\n"
    "日主于流年支 日主于大运支. The subjects are ten\n"
    "gods, stems, branches, the relations 地支六合 地支六冲 半合 相刑 自刑 六害 六破\n"
    "暗合 with the day branch, 天干五合 天干相冲 with the day stem, or the twelve\n"
    "growth stages; it has no position, its count the events, 0 to 5:\n"
    "  {\"group\": \"L\", \"row\": 1, \"event\": \"结婚\", \"item\": \"流年与日支\",\n"
    "   \"subject\": \"地支六合\", \"count\": \"非0\"}\n"
    "Fields: subject and count (all groups), position (A to K), reveal (A, F),\n"
    "element (I), reference (J), item and event (L); notRevealed (B, E, G) and noHiddenStem (C), "
    "each true or\n"
    "false. In \"info\", 性别 is 男 or 女, 学历 any text, 职业 up to 3 and 事件 up\n"
    "to 5 keywords, 时辰 全部, 已知 (four pillars) or 不详 (three pillars, the hour\n"
    "unknown); 时间精度 (全部, 分钟, 刻, 时辰, 不详) and 资料来源 (全部, AA, A, B, C, DD, X)\n"
    "keep the records whose birth details give them.\n"
    "\n"
    "Exit status: 0 when charts matched, 1 when none did, 2 for every error.\n";

namespace {

// One of an option's choices by its name; an unknown name is refused with
// the names to use ("use csv, tsv or table").
template <class Choice, size_t N>
Choice choiceNamed(const std::string& name, const char* what,
                   const std::pair<const char*, Choice> (&choices)[N]) {
  std::string names;
  for (size_t k = 0; k < N; ++k) {
    if (name == choices[k].first) return choices[k].second;
    names += k == 0 ? "" : k + 1 == N ? " or " : ", ";
    names += choices[k].first;
  }
  throw std::invalid_argument("unknown " + std::string(what) + " \"" + shown::text(name) +
                              "\"; use " + names);
}

OutputFormat formatNamed(const std::string& name) {
  return choiceNamed<OutputFormat>(
      name, "format",
      {{"csv", OutputFormat::Csv}, {"tsv", OutputFormat::Tsv}, {"table", OutputFormat::Table}});
}

Baseline baselineNamed(const std::string& name) {
  return choiceNamed<Baseline>(name, "baseline",
                               {{"calendar", Baseline::Calendar},
                                {"controls", Baseline::Controls},
                                {"both", Baseline::Both}});
}

HalfChoice halfNamed(const std::string& name) {
  return choiceNamed<HalfChoice>(name, "half",
                                 {{"探索", HalfChoice::Exploration},
                                  {"验证", HalfChoice::Validation},
                                  {"全部", HalfChoice::Whole}});
}

// What --strata splits by: a column of the record, or the birth detail
// 时间精度 or 资料来源, by its title.
void setStrata(StatsOptions& stats, const std::string& name) {
  const std::string title = gbk::fromUtf8(name);
  stats.strataField.reset();
  stats.strataDetail.reset();
  for (int k = 0; k < kFieldCount; ++k) {
    if (ColumnTitles[k] == title) {
      stats.strataField = k;
      return;
    }
  }
  for (const int detail : {kPrecisionDetail, kGradeDetail}) {
    if (DetailTitles[detail] == title) {
      stats.strataDetail = detail;
      return;
    }
  }
  throw std::invalid_argument(
      "--strata takes 时间精度, 资料来源 or a column of the record "
      "(姓名 … 备注), not \"" +
      shown::text(name) + "\"");
}

unsigned long long wholeNumber(const std::string& text, const std::string& option,
                               unsigned long long most) {
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > most) {
    throw std::invalid_argument(option + " takes a whole number up to " + std::to_string(most) +
                                ", not \"" + shown::text(text) + "\"");
  }
  return value;
}

// A year ("1950": its first or last day) or a date ("1950-03-01").
calendar::CivilDate windowEnd(const std::string& text, bool last) {
  const bool yearAlone = text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) {
                           return c >= '0' && c <= '9';
                         });
  if (yearAlone) {
    const int year = std::stoi(text);
    return last ? calendar::CivilDate{year, 12, 31} : calendar::CivilDate{year, 1, 1};
  }
  const calendar::DateTimeReading reading =
      calendar::readDateTime(text, calendar::TimeOfDay::Optional);
  if (!reading.ok) {
    throw std::invalid_argument("--window: \"" + shown::text(text) +
                                "\" is neither a year nor a date (" + reading.error + ")");
  }
  return reading.value.date();
}

BirthWindow windowNamed(const std::string& text) {
  const size_t dots = text.find("..");
  if (dots == std::string::npos || dots == 0 || dots + 2 >= text.size()) {
    throw std::invalid_argument("--window takes FROM..TO (years or dates), not \"" +
                                shown::text(text) + "\"");
  }
  const BirthWindow window{windowEnd(text.substr(0, dots), false),
                           windowEnd(text.substr(dots + 2), true)};
  if (calendar::daysFromCivil(window.last) < calendar::daysFromCivil(window.first)) {
    throw std::invalid_argument("--window ends before it starts: \"" + shown::text(text) + "\"");
  }
  return window;
}

// Splits "--name=value" or takes the value from the next argument.
std::string valueOf(const std::vector<std::string>& args, size_t& i, const std::string& name) {
  const std::string& arg = args[i];
  if (arg.size() > name.size() && arg[name.size()] == '=') return arg.substr(name.size() + 1);
  if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
  return args[++i];
}

bool isOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

// Reads a statistics option at args[i]; false when it is none.
bool readStatsOption(const std::vector<std::string>& args, size_t& i, StatsOptions& stats,
                     bool& baselineGiven, bool& controlsAsked) {
  const std::string& arg = args[i];
  if (isOption(arg, "--baseline")) {
    stats.baseline = baselineNamed(valueOf(args, i, "--baseline"));
    baselineGiven = true;
  } else if (isOption(arg, "--controls")) {
    stats.controls =
        static_cast<unsigned>(wholeNumber(valueOf(args, i, "--controls"), "--controls", 100000));
    if (stats.controls == 0) throw std::invalid_argument("--controls takes at least 1 group");
    controlsAsked = true;
  } else if (isOption(arg, "--seed")) {
    stats.seed = wholeNumber(valueOf(args, i, "--seed"), "--seed", UINT64_MAX);
    controlsAsked = true;
  } else if (isOption(arg, "--window")) {
    stats.window = windowNamed(valueOf(args, i, "--window"));
  } else if (isOption(arg, "--births")) {
    stats.birthsPath = valueOf(args, i, "--births");
  } else if (arg == "--midnight") {
    stats.midnight = true;
  } else if (isOption(arg, "--versus")) {
    stats.versusPath = valueOf(args, i, "--versus");
  } else if (isOption(arg, "--half")) {
    stats.half = halfNamed(valueOf(args, i, "--half"));
  } else if (isOption(arg, "--strata")) {
    setStrata(stats, valueOf(args, i, "--strata"));
  } else if (isOption(arg, "--features")) {
    stats.features = valueOf(args, i, "--features");
  } else if (arg == "--sensitivity") {
    stats.sensitivity = true;
  } else if (isOption(arg, "--distributions")) {
    stats.distributionsPath = valueOf(args, i, "--distributions");
  } else {
    return false;
  }
  return true;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
  Options options;
  bool onlyFiles = false;
  bool baselineGiven = false, controlsAsked = false;
  std::string statsOption;  // the first one given, for the message without --stats
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
      options.databases.push_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    } else if (isOption(arg, "--conditions")) {
      options.conditionsPath = valueOf(args, i, "--conditions");
    } else if (arg == "--version") {
      options.version = true;
      return options;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--stats-log") {
      options.statsLog = true;
    } else if (arg == "--count") {
      options.count = true;
    } else if (arg == "--timing") {
      options.timing = true;
    } else if (isOption(arg, "--format")) {
      options.format = formatNamed(valueOf(args, i, "--format"));
    } else if (readStatsOption(args, i, options.statsOptions, baselineGiven, controlsAsked)) {
      if (statsOption.empty()) statsOption = arg.substr(0, arg.find('='));
    } else {
      throw std::invalid_argument("unknown option \"" + shown::text(arg) + "\"");
    }
  }
  if (options.databases.empty()) throw std::invalid_argument("no chart database given");
  if (options.statsLog && (options.stats || options.count || options.conditionsPath)) {
    throw std::invalid_argument(
        "--stats-log prints the log alone: no --stats, --count or --conditions");
  }
  if (options.count && options.stats) {
    throw std::invalid_argument("--count and --stats cannot be given together");
  }
  if (!statsOption.empty() && !options.stats) {
    throw std::invalid_argument(statsOption + " goes with --stats");
  }
  if ((options.statsOptions.strataField || options.statsOptions.strataDetail) &&
      options.statsOptions.versusPath) {
    throw std::invalid_argument(
        "--strata compares the matches with the collection, not with --versus");
  }
  if (options.statsOptions.sensitivity && !options.statsOptions.features) {
    throw std::invalid_argument("--sensitivity reruns the features --features names: give both");
  }
  // Asking for the groups' number or seed asks for the groups.
  if (controlsAsked && !baselineGiven) options.statsOptions.baseline = Baseline::Both;
  return options;
}

}  // namespace bazi::cli
