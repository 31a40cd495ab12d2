/*
 * Answers questions about a mission from one constant table and keeps the verdict on the mission
 * being played. The arrival look-ups go through missionRules, so a number outside the table gives
 * 0 or false instead of a stray read. The verdict is static, shared by the whole program, and win
 * and lose copy it into General's flags. Both ask state() first, which is how the earlier verdict
 * holds against a later opposite one. Call reset before a new mission, or the last verdict still
 * stands.
 */
#include "game/mission/MissionRules.h"

#include "game/mission/General.h"

namespace game {

namespace {

using A = ArrivalRule;
using F = FireRule;
using R = FailReason;

// One row a mission, in mission order. Columns: number, briefing (name,
// details, objective), fire rule, damage a hit, arrival rule, arrival radius,
// why an arrival loses, alarm from the start, people talk at the alarm, the
// aim ray's targets, the rifle's targets, objective references, the
// reference the objective leaves out.
// clang-format off
constexpr MissionRules kRules[kMissionCount] = {
    {1, {"最后公告", "一名恐怖分子正在电话中计划下一个目标，消灭他……", "杀死电话中的恐怖分子"},
     F::None, 10, A::StopAndFail, 1, R::TargetEscaped, false, true, 0, 0, 1, 0},
    {2, {"锅炉 第一章", "一个人正要打破锅炉的阀门，在他动手之前消灭他…", "杀了那个捣鼓锅炉的家伙"},
     F::None, 10, A::StopAndFail, 1, R::TargetSucceeded, false, false, 0, 0, 1, 0},
    {3, {"三个武装人员", "有三个武装人员在路上恐吓邻居，消除他们…", "杀死所有三个武装人员"},
     F::OnAlarm, 5, A::StopAndShoot, 1, R::None, false, false, 3, 3, 3, 0},
    {4, {"锅炉爆炸", "一名男子试图炸毁锅炉，请消除威胁...", "杀死那个人"},
     F::None, 10, A::BombCarrier, 1, R::TargetEscaped, false, false, 0, 0, 1, 0},
    {5, {"扒手", "一个扒手偷了平民的东西，他正在逃跑，在他逃跑之前射杀他...", "杀死逃跑的扒手"},
     F::None, 10, A::StopAndFail, 1, R::TargetEscaped, false, false, 0, 0, 1, 0},
    {6, {"武装巡逻", "三个武装人员在街上巡逻，在他们到达路障之前将他们全部杀死...", "杀死三个人"},
     F::OnAlarm, 10, A::HaltAndFail, 3, R::TargetSucceeded, false, false, 3, 3, 3, 0},
    {7, {"屋顶", "屋顶上有狙击手，在他们伤害你之前消灭他们...", "射击狙击手"},
     F::OnAlarm, 10, A::StopAndFail, 1, R::TargetSucceeded, false, false, 2, 2, 2, 0},
    {8, {"工厂", "三名枪手包围了工厂，在他们造成伤害之前杀死他们...", "杀死工厂周围的枪手"},
     F::OnAlarm, 10, A::StopAndShoot, 1, R::None, false, false, 3, 3, 3, 0},
    {9, {"不好的预感", "一个特工在路障附近做一些奇怪的事情，消灭他...", "杀死特工"},
     F::None, 10, A::StopAndFail, 1, R::TargetSucceeded, false, false, 0, 0, 1, 0},
    {10, {"化工容器", "三个人在化学容器附近试图炸毁它们，消灭它们...", "杀死三个人"},
     F::OnAlarm, 10, A::StopAndShoot, 1, R::None, false, false, 3, 3, 3, 0},
    {11, {"自杀式炸弹袭击者", "恐怖分子在集装箱附近放置了一枚炸弹并试图引爆它，阻止他们...", "杀死恐怖分子"},
     F::None, 10, A::BombCarrier, 1, R::TargetEscaped, false, false, 0, 0, 1, 0},
    {12, {"锅炉上的狙击手", "锅炉上有两个狙击手，马上消灭他们...", "杀死狙击手"},
     F::OnAlarm, 10, A::None, 0, R::None, false, false, 2, 2, 2, 0},
    {13, {"人质危机", "三个人包围了一个平民，在他们杀死他之前杀了他们...", "杀死带枪的人"},
     F::OnAlarm, 10, A::StopAndShoot, 1, R::None, false, false, 3, 3, 3, 0},
    {14, {"工厂的突发情况", "两名武装人员正试图进入工厂，阻止他们...", "射杀两个人"},
     F::OnAlarm, 10, A::FadeToRifleIdleAndFail, 2, R::TargetSucceeded, false, false, 2, 2, 2, 0},
    {15, {"惊慌逃跑", "两个绑架者试图逃离城市，阻止并杀死他们...", "射杀两个人"},
     F::None, 10, A::FadeToIdleAndFail, 2, R::TargetEscaped, false, false, 2, 2, 2, 0},
    {16, {"巴勃罗", "你的下一个目标是巴勃罗，他穿着绿色衬衫，找到他并消灭他...", "射杀穿绿衬衫的巴勃罗"},
     F::None, 10, A::FadeToIdleAndFail, 2, R::TargetEscaped, false, false, 0, 0, 1, 0},
    {17, {"狙击手前哨", "狙击手正在守卫前哨，找到并消灭他...", "射击狙击手"},
     F::OnAlarm, 10, A::None, 0, R::None, false, false, 0, 0, 1, 0},
    {18, {"前哨站的安全", "两个守卫守卫前哨，立刻消灭他们...", "射击两个卫兵"},
     F::OnAlarm, 10, A::StopAndShoot, 1, R::None, false, false, 2, 2, 2, 0},
    {19, {"非法毒品交易", "一个毒品交易正在发生在城市，杀死毒枭和他的警卫...", "射杀两个人"},
     F::None, 10, A::RiflemenShootOthersFail, 1, R::TargetEscaped, false, false, 2, 2, 2, 0},
    {20, {"最后一次通话 第二章", "塞尔吉奥·克鲁格在街上接电话，趁他有机会干掉他...", "射杀通话中的男人"},
     F::None, 10, A::StopAndFail, 1, R::TargetEscaped, false, false, 0, 0, 1, 0},
    {21, {"敌人的警醒", "敌人的前哨发现你的存在，杀死守卫...", "射杀恐怖分子"},
     F::OnAlarm, 10, A::None, 0, R::None, true, false, 2, 2, 2, 0},
    {22, {"告密者", "我们的情报被敌人抓住了，拯救他并杀死敌人...", "射杀两名恐怖分子"},
     F::None, 10, A::StopAndShoot, 1, R::None, false, false, 2, 2, 2, 0},
    {23, {"最后的抵抗", "前哨被摧毁，但仍有一些守卫，消灭他们...", "射杀三名恐怖分子"},
     F::OnAlarm, 10, A::RunnersStopAndShoot, 1, R::None, false, false, 3, 3, 3, 0},
    {24, {"远程引爆", "肖恩·摩根手里拿着雷管，在他引爆之前杀了他...", "射杀恐怖分子"},
     F::None, 10, A::FailWalkingOn, 2, R::TargetSucceeded, false, false, 0, 0, 1, 0},
    {25, {"停止警报", "你的位置已被泄露，警卫正试图发出警报，消灭他...", "射杀两名恐怖分子"},
     F::Mission25, 10, A::StopAndFail, 4, R::AlarmRaised, true, false, 2, 2, 2, 0},
    {26, {"跟踪人质", "两个绑架者正在跟踪人质，在他们抓住人质之前杀死他们...", "射杀两名恐怖分子"},
     F::None, 10, A::FailWalkingOn, 2, R::HostageTaken, false, false, 2, 2, 2, 0},
    {27, {"两个炸弹", "两个恐怖分子已经进入城市，他们准备在特定地点引爆炸弹，杀死他们...", "射杀两名恐怖分子"},
     F::None, 10, A::FailWalkingOn, 2, R::TargetSucceeded, false, false, 2, 2, 2, 0},
    {28, {"三个恐怖分子", "三个持枪男子试图恐吓城市，你的工作是消灭他们...", "射击三个敌人"},
     F::OnAlarm, 10, A::FailWalkingOn, 2, R::TargetSucceeded, false, false, 3, 3, 3, 0},
    {29, {"炸弹手和狙击手", "有一个炸弹手在安放炸弹，两个狙击手在保护他，把他们全部消灭...", "射击狙击手和炸弹手"},
     F::Mission29, 10, A::FailWalkingOn, 2, R::TargetSucceeded, false, false, 3, 3, 3, 0},
    // The rifle counts four targets here where the aim ray counts five: the
    // rifle's kill shot is spent one target earlier in this mission.
    {30, {"首领", "维克多先生正试图逃离这座城市，消灭他和他的最后一支部队...", "射击警卫和首领"},
     F::OnAlarm, 10, A::StopOthersShootPeopleFail, 1, R::TargetEscaped, true, false, 5, 4, 5, 4},
};
// clang-format on

}  // namespace

// Finds the row by position, not by its number column: mission 1 is row 0 and mission 30 is row
// 29, while 0 and 31 give null. A row moved out of order would therefore hand its rules to another
// mission.
const MissionRules* missionRules(int n) {
    return n >= 1 && n <= kMissionCount ? &kRules[n - 1] : nullptr;
}

// Narrows the row's radius to the people its rule acts on. In mission 23 a runner gets 1 and
// anyone else 0; in mission 19 classes 1 and 2 get 1 and the rest 0. Other missions return the
// row's value for everyone, which is already 0 where the rule is None, as in mission 12.
float arrivalRadiusFor(int n, int characterClass, bool runner) {
    const MissionRules* r = missionRules(n);
    if (!r) return 0;
    switch (r->arrival) {
        case ArrivalRule::RunnersStopAndShoot:
            return runner ? r->arrivalRadius : 0;
        case ArrivalRule::RiflemenShootOthersFail:
            return characterClass == 1 || characterClass == 2 ? r->arrivalRadius : 0;
        default:
            return r->arrivalRadius;
    }
}

// Depends on the arrival rule and, for two rules, on the class as well. Mission 5 is lost by
// anyone's arrival, mission 30 only by class 1, and mission 3 by nobody's. The arrivalLoss column
// is not consulted here.
bool arrivalLoses(int n, int characterClass) {
    const MissionRules* r = missionRules(n);
    if (!r) return false;
    switch (r->arrival) {
        case ArrivalRule::StopAndFail:
        case ArrivalRule::HaltAndFail:
        case ArrivalRule::FadeToRifleIdleAndFail:
        case ArrivalRule::FadeToIdleAndFail:
        case ArrivalRule::FailWalkingOn:
            return true;
        case ArrivalRule::RiflemenShootOthersFail:
        case ArrivalRule::StopOthersShootPeopleFail:
            return characterClass == 1;
        // BombCarrier lands here too, so missions 4 and 11 give false although their rows name a
        // loss reason.
        default:
            return false;
    }
}

// Without a default case, a compiler that checks enum switches can point out a new reason that has
// no text. None leaves the switch for the empty string, so the result is never null.
const char* failReasonText(FailReason r) {
    switch (r) {
        case FailReason::TargetEscaped:
            return "目标逃跑了";
        case FailReason::TargetSucceeded:
            return "目标得逞了";
        case FailReason::AlarmRaised:
            return "警报被拉响了";
        case FailReason::HostageTaken:
            return "人质被抓走了";
        case FailReason::CivilianShot:
            return "平民被击中";
        case FailReason::BombExploded:
            return "炸弹爆炸了";
        case FailReason::PlayerKilled:
            return "你阵亡了";
        case FailReason::None:
            break;
    }
    return "";
}

// --- the outcome -------------------------------------------------------------------------------

// The manager's flags can also be raised from outside (a test, a script);
// while nothing was decided here they say what was.
MissionOutcome::State MissionOutcome::state() {
    // A verdict stored here outranks the flags. With both flags up and nothing stored, fail is
    // read first, so the mission counts as lost.
    if (state_ != State::Open) return state_;
    if (General::fail) return State::Lost;
    if (General::complete) return State::Won;
    return State::Open;
}

// Repeating the call is harmless: the objective check makes it every frame while its rule holds,
// and each time gets true again.
bool MissionOutcome::win() {
    if (state() == State::Lost) return false;
    state_ = State::Won;
    General::complete = true;
    return true;
}

// After lose(CivilianShot), a later lose(TargetEscaped) also returns true but the reason stays
// CivilianShot. If the fail flag was raised from outside, no reason is stored yet, so the first
// call made here still supplies one.
bool MissionOutcome::lose(FailReason reason, bool raiseFailFlag) {
    if (state() == State::Won) return false;
    if (reason_ == FailReason::None) reason_ = reason;
    state_ = State::Lost;
    // Even when the flag is held back, state_ is already Lost, so a later win() is refused.
    if (raiseFailFlag) General::fail = true;
    return true;
}

// Clears only what is stored here. General's fail and complete have to be lowered as well, because
// state() falls back on them and would go on reporting the old result.
void MissionOutcome::reset() {
    state_ = State::Open;
    reason_ = FailReason::None;
}

}  // namespace game
