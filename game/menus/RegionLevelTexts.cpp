/*
 * Holds the fixed briefing rows of the three regions as constant tables, one row per level, with
 * level L at index L - 1. The figures are ready-made strings; only xpNeeded is a number that code
 * can compare directly. The header has to come first: a namespace-scope const array is private to
 * its source file unless an extern declaration was seen before it, and users elsewhere would fail
 * to link. In the train yard table cash rises by 200 and gold by 25 a level, so level 4 shows 1600
 * and 175, and the weapon tier rises after levels 5 and 10.
 */
#include "game/menus/RegionLevelTexts.h"

namespace game {

// clang-format off
const RegionLevel kTrainYardLevels[15] = {
    {"1 / 15", " <color=orange>狙击手</color>", "一个<color=orange>狙击手被发现在屋顶<color=orange>侦察区域</color>， <color=orange>在他发现你在哪之前消灭他</color> !!!", "在狙击手看到你之前射杀他...", "1000", "100", "2", "1", 1, "一级武器"},  // 1
    {"2 / 15", "枪手", "<color=orange>两名武装人员出现在<color=orange>屋顶</color>，瞄准平民，<color=orange>在他们有机会开火之前消灭他们两个</color> !!!", "<color=orange>赶紧把这两个人都毙了</color> ...", "1200", "125", "2", "1", 1, "一级武器"},  // 2
    {"3 / 15", "当地的暴徒", "<color=orange>两个暴徒得到了一些<color=orange>左轮手枪</color>并在公共场所射击，这必须被分类，<color=orange>消除他们</color> !!!", "射击并杀死两个暴徒...", "1400", "150", "2", "2", 2, "一级武器"},  // 3
    {"4 / 15", "穿过洞", "一个恐怖分子已经控制了火车车厢，你需要在他伤害任何乘客之前消灭他 !!!", "<color=orange>一枪</color>杀死他", "1600", "175", "2", "2", 2, "一级武器"},  // 4
    {"5 / 15", " <color=orange>武器专家</color>", "恐怖分子用炸药装载了<color=orange>火车</color>，他们的计划是炸毁<color=orange>城市</color>，他们的<color=orange>武器专家</color>正在上火车的路上，<color=orange>阻止他!!> </color>", "在专家登机前开枪...", "1800", "200", "2", "2", 2, "一级武器"},  // 5
    {"6 / 15", "人质危机", "一名恐怖分子正利用一名男子作为人体盾牌，试图逃跑。射杀恐怖分子，但是要非常小心 !!!", "杀死<color=orange>恐怖分子</color>...", "2000", "225", "2", "2", 2, "二级武器"},  // 6
    {"7 / 15", "车轮上的炸弹", "一辆满载炸药的卡车正驶向<color=orange>列车</color>，这辆卡车必须停下来，否则<color=orange>列车</color>将被<color=orange>摧毁</color> !!!", "射击<color=orange>红色桶</color>...", "2200", "250", "2", "2", 2, "二级武器"},  // 7
    {"8 / 15", "杀手无人机", "敌人正在使用无人机对基地进行全面搜索，他们肯定会找到你，在他们看到你之前摧毁所有的无人机 !!!", "射击<color=orange>无人机</color>摧毁它们 ...", "2400", "275", "2", "2", 2, "二级武器"},  // 8
    {"9 / 15", "意想不到的汽油", "敌人的汽油车正接近你的位置。在你被发现之前把他们都杀了!!!", "杀死所有<color=orange>三个目标</color>...", "2600", "300", "2", "2", 2, "二级武器"},  // 9
    {"10 / 15", "<color=orange>火车机械师</color>", "<color=orange>火车修理工</color>即将进入<color=orange>火车</color>，你必须在<color=orange>他进入并离开之前消灭他</color> !!!", "杀死机械师", "2800", "325", "2", "2", 2, "二级武器"},  // 10
    {"11 / 15", " <color=orange>炸药箱</color>", "一个恐怖分子正在打开几箱炸药，在他拿到一些<color=orange>炸药之前杀了他</color> !!!", "杀死<color=orange>恐怖分子</color>", "3000", "350", "2", "2", 2, "三级武器"},  // 11
    {"12 / 15", " <color=orange>直升飞机</color>", "一名士兵正准备登上<color=orange>直升机</color>，在他<color=orange>起飞前消灭他</color> !!!", "杀死<color=orange>士兵</color>", "3200", "375", "2", "2", 2, "三级武器"},  // 12
    {"13 / 15", " <color=orange>火车</color>", "一桶<color=orange>大炸药</color>被一个<color=orange>士兵守卫在火车上，<color=orange>在他们有机会使用它之前爆炸了</color> !!!", "杀死火车上的炸弹", "3400", "400", "2", "2", 2, "三级武器"},  // 13
    {"14 / 15", " <color=orange>狙击手</color>", "<color=orange>两个狙击手出现在<color=orange>隧道顶部</color>，在他们破坏<color=orange>火车前消灭他们</color> !!!", "杀死<color=orange> 两个狙击手</color>", "3600", "425", "2", "2", 2, "三级武器"},  // 14
    {"15 / 15", " <color=orange>首领</color>", "<color=orange>恐怖分子的首领</color>正在逃跑，<color=orange>消灭他</color>。你要<color=orange>三颗子弹才能杀死他 !!!", "杀死<color=orange>首领</color>", "3800", "450", "2", "2", 2, "三级武器"},  // 15
};

// The rewards follow no single step here: cash climbs by 100 a level up to level 6 (1350 to 1850),
// then by 150, 200, 200 and 600 to end at 3000, so figures are set by hand. The energy text is 1
// and the weapon tier is the second in every row. The size is written out: an eleventh row does
// not compile until the bounds here and in the header are raised, and removing a row without
// lowering them leaves a last element with null texts and a zero level. The "/ 10" is plain text
// and has to be edited too.
const RegionLevel kShipLevels[10] = {
    {"1 / 10", "<color=orange>保护船舶</color>", "两名警卫站在<color=orange>船长舱</color>上方，俯瞰<color=orange>船</color>…<color=orange>KILL THEM</color> BOTH !!!", "杀死两个守卫!!!", "1350", "4", "1", "4", 4, "二级武器"},  // 1
    {"2 / 10", "船长的 <color=orange>最后一口气</color>", "船长是你的下一个<color=orange>目标</color>...当<color=orange>船长和他的卫兵接近他的<color=orange>小屋时，向他射击...", "射杀 <color=orange>船长</color>!!!", "1450", "4", "1", "4", 4, "二级武器"},  // 2
    {"3 / 10", "<color=orange>爆炸桶</color>", "<color=orange>四名警卫</color>正在覆盖<color=orange>甲板</color>的船，射击<color=orange>BAREEL</color>接近<color=orange>立即杀死</color>他们，当其他<color=orange>两名警卫</color>接近<color=orange>第二桶</color>，射击它杀死他们也...", "射击<color=orange>桶</color>杀死<color=orange>卫兵</color>!!!", "1550", "4", "1", "4", 2, "二级武器"},  // 3
    {"4 / 10", " <color=orange>货物警卫</color>", "一些守卫<color=orange>在</color>货物集装箱的上方，不管里面是什么，<color=orange>消除那些守卫</color>使你的位置更安全...", "<color=orange>消除</color>所有<color=orange>容器上的守卫</color>", "1650", "4", "1", "4", 4, "二级武器"},  // 4
    {"5 / 10", "<color=orange>狙击手</color>在起重机上", "<color=orange>鹤塔</color>是在<color=orange>甲板</color>的中心，不幸的是<color=orange>船安全</color>放置了一个狙击手在那里观察周围，<color=orange>消除他</color>使你的方式清楚...", "杀死起重机顶部的狙击手!!!", "1750", "4", "1", "5", 5, "二级武器"},  // 5
    {"6 / 10", "四个目标", "四名士兵正在保护船的甲板。<color=orange>消除</color>使你的位置安全的任务...", "<color=orange>消除</color>所有目标", "1850", "4", "1", "5", 5, "二级武器"},  // 6
    {"7 / 10", "起重机事故", "两个士兵正站在起重机上的容器下面，射击<color=orange>起重机的电线</color>落在他们身上...", "<color=orange>射击</color> <color=orange>电线</color>相遇的地方 !!!", "2000", "5", "1", "5", 5, "二级武器"},  // 7
    {"8 / 10", "<color=orange>反击</color>", "船上的警卫处于<color=orange>高度警戒状态</color>并且正在向你的位置发射<color=orange>汽油</color>。射击即将登上直升机的炮手...", "射击两个<color=orange>炮手</color>!!!", "2200", "5", "1", "6", 6, "二级武器"},  // 8
    {"9 / 10", "释放<color=orange>人质</color>", "<color=orange>囚犯</color>试图<color=orange>逃离</color>船，而他们<color=orange>被俘</color>…在他们<color=orange>被杀死之前帮助他们逃离守卫</color>...", "杀死看守着囚犯的<color=orange>守卫</color>!!", "2400", "5", "1", "6", 6, "二级武器"},  // 9
    {"10 / 10", "<color=orange>爆炸</color> !!!", "有三个燃料桶在甲板上，射击他们使他们爆炸，燃料储罐是正确的甲板下面，所以希望引爆这些桶,开始一个爆炸链...", "炸 <color=orange>船</color> !!!", "3000", "7", "1", "6", 6, "二级武器"},  // 10
};

// Rows are filled by position: eight strings, the needed level as an integer, then the weapon
// text. Two neighbouring strings that are swapped still compile and simply appear in each other's
// place. Level 4 shows the order: "5", "3", "6", 6 means 5 gold, 3 energy, level 6 displayed and
// level 6 needed. Its energy text is the one that differs, as the other rows show 2. The needed
// level is 6 up to level 5 and 7 from level 6 on. The color tags are part of the strings, so code
// that measures or compares a title meets them too.
const RegionLevel kCityLevels[9] = {
    {"1 / 9", " <color=orange>僵尸</color>", " <color=orange>僵尸</color>已经复活...他们什么都不在乎...瞄准<color=orange>头部杀死</color>并保护自己 !!!", "杀死 3 <color=orange>僵尸</color>", "3500", "3", "2", "6", 6, "三级武器"},  // 1
    {"2 / 9", "救助那个人", "一个人站在街上，他没有意识到一个僵尸正朝他走来。救他...", "杀死<color=orange>僵尸</color>在它到达<color=orange>人</color>之前!!!", "3800", "4", "2", "6", 6, "三级武器"},  // 2
    {"3 / 9", "<color=orange>注意</color> ", "僵尸看到你了，正朝你的方向移动，保护好自己 !!!", "杀死3个<color=orange>僵尸</color>", "4000", "4", "2", "6", 6, "三级武器"},  // 3
    {"4 / 9", "滞留公民", "一个人被留在<color=orange>搁浅</color>在城市里，<color=orange>僵尸</color>从两个方向向他移动，<color=orange>帮助他</color>...", "射击和<color=orange>杀死</color>两个僵尸!!!", "4200", "5", "3", "6", 6, "三级武器"},  // 4
    {"5 / 9", "<color=orange>僵尸潮</color> ", "几百个僵尸正向你移动，幸运的是路上有一个装满燃料的桶，开枪杀死所有僵尸...", "引爆<color=orange>桶</color>!!!", "4500", "4", "2", "6", 6, "三级武器"},  // 5
    {"6 / 9", "<color=orange>两个男人</color>", "平民<color=orange>搁浅和包围</color>僵尸，<color=orange>拯救他们</color>不要让他们受伤...", "射击并迅速杀死僵尸!!!", "4800", "5", "2", "7", 7, "三级武器"},  // 6
    {"7 / 9", " <color=orange>家庭</color>", "一辆<color=orange>汽车在路中间坏了<color=orange>在僵尸摧毁汽车和里面的人之前射杀他们...", "射击并迅速杀死僵尸!!!", "5000", "5", "2", "7", 7, "三级武器"},  // 7
    {"8 / 9", "<color=orange>桶装燃料</color> ", "<color=orange>六个僵尸和两个桶</color>, 是时候把他们都杀掉了,一劳永逸...", "<color=orange>射击桶</color>杀死僵尸!!!", "5200", "5", "2", "7", 7, "三级武器"},  // 8
    {"9 / 9", " <color=orange> 僵尸首领</color>", "<color=orange>僵尸首领</color>正在向你移动，你应该在他靠近你之前杀死他。 !!!", "朝首领的头部射击三次以杀死他!!!", "4800", "5", "2", "7", 7, "三级武器"},  // 9
};
// clang-format on

}  // namespace game
