/*
 * Checks that system spellings read into the expected CoordinateSystem values, that each prints
 * back in its canonical form, and that each unreadable spelling throws SystemSpellingError
 * carrying the right key and message. Each table row is one case run under SCOPED_TRACE, so a
 * failure names the spelling that caused it.
 */
#include "system_spelling.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

// Spellings that read, with what they must hold and how they print back.
TEST(SystemSpelling, ReadsAndPrintsBack) {
    // One readable spelling. `meridian` is in decimal degrees and `prefix` is the zone number
    // written before the easting (0 for none); the projection fields are checked only when
    // `geographic` is false.
    struct Case {
        const char* text;
        const char* printed;  // the canonical spelling
        bool geographic;
        double meridian;
        int prefix;
        double k0, fe, fn, h0, dx;
    };
    // Worked rows: zone3=37 gives meridian 3·37 = 111 with prefix 37, and zone6=20 gives 6·20−3 =
    // 117. prefix=yes is the default with a zone, so it is not printed. The bj54 row with dx, dy
    // and dz prints as "bj54:lo=111" because those values equal the datum's starting shift.
    // lo=111.3 reads as 111°30′ = 111.5. Printing follows the key order, so h0 comes after fn.
    const Case cases[] = {
        {"wgs84", "wgs84", true, 0, 0, 1, 500000, 0, 0, 0},
        {"bj54", "bj54", true, 0, 0, 1, 500000, 0, 0, -6},
        {"bj54:zone3=37", "bj54:zone3=37", false, 111, 37, 1, 500000, 0, 0, -6},
        {"xa80:zone6=20,prefix=no", "xa80:zone6=20,prefix=no", false, 117, 0, 1, 500000, 0, 0, -6},
        {"bj54:zone3=38,prefix=yes", "bj54:zone3=38", false, 114, 38, 1, 500000, 0, 0, -6},
        {"bj54:lo=111,dx=-6,dy=-110,dz=-48", "bj54:lo=111", false, 111, 0, 1, 500000, 0, 0, -6},
        {"bj54:lo=111.3,dx=15", "bj54:lo=111.3,dx=15", false, 111.5, 0, 1, 500000, 0, 0, 15},
        {"cgcs2000:lo=114,h0=2000,fn=-3000000", "cgcs2000:lo=114,fn=-3000000,h0=2000", false, 114,
         0, 1, 500000, -3000000, 2000, 0},
        {"cgcs2000:lo=114,k0=0.9999,fe=300000", "cgcs2000:lo=114,k0=0.9999,fe=300000", false, 114,
         0, 0.9999, 300000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CoordinateSystem s = ParseSystemSpelling(c.text);
        EXPECT_EQ(s.IsGeographic(), c.geographic);
        EXPECT_EQ(s.toWgs84.dx, c.dx);
        if (!c.geographic) {
            EXPECT_NEAR(s.projection->centralMeridian, c.meridian, 1e-12);
            EXPECT_EQ(s.projection->zonePrefix, c.prefix);
            EXPECT_EQ(s.projection->k0, c.k0);
            EXPECT_EQ(s.projection->falseEasting, c.fe);
            EXPECT_EQ(s.projection->falseNorthing, c.fn);
            EXPECT_EQ(s.projection->projectionHeight, c.h0);
        }
        // Printing the canonical spelling's own reading must give it back unchanged, so the
        // printed form is a fixed point.
        EXPECT_EQ(PrintSystemSpelling(s), c.printed);
        EXPECT_EQ(PrintSystemSpelling(ParseSystemSpelling(c.printed)), c.printed);
    }
}

// A custom datum has no datum value and carries its own a and rf. lo=103.3015 means 103°30′15″.
// The spelling is already canonical, so it must print back unchanged.
TEST(SystemSpelling, UserEllipsoidAndSevenParameters) {
    const char* text = "custom:a=6378140,rf=298.257,lo=103.3015,rx=1.5,ppm=-2.25";
    const CoordinateSystem s = ParseSystemSpelling(text);
    EXPECT_FALSE(s.datum);
    EXPECT_EQ(s.semiMajorAxis, 6378140.0);
    EXPECT_EQ(s.inverseFlattening, 298.257);
    EXPECT_NEAR(s.projection->centralMeridian, 103.0 + 30.0 / 60 + 15.0 / 3600, 1e-10);
    EXPECT_EQ(s.toWgs84.rx, 1.5);
    EXPECT_EQ(s.toWgs84.ppm, -2.25);
    EXPECT_EQ(PrintSystemSpelling(s), text);
}

// Position-vector rotations are held in the coordinate-frame sense (negated)
// and spelled back as given; cf is the default and not written.
TEST(SystemSpelling, RotationSense) {
    // conv=pv stores each rotation negated (0.5 becomes −0.5). The positionVector flag lets
    // printing undo the negation and write back the values as given.
    const char* pv = "bj54:lo=111,dx=15.8,rx=0.5,ry=-0.4,rz=0.9,conv=pv";
    const CoordinateSystem s = ParseSystemSpelling(pv);
    EXPECT_TRUE(s.positionVector);
    EXPECT_EQ(s.toWgs84.rx, -0.5);
    EXPECT_EQ(s.toWgs84.ry, 0.4);
    EXPECT_EQ(s.toWgs84.rz, -0.9);
    EXPECT_EQ(PrintSystemSpelling(s), pv);
    const CoordinateSystem cf = ParseSystemSpelling("bj54:lo=111,dx=15.8,rx=0.5,conv=cf");
    EXPECT_FALSE(cf.positionVector);
    EXPECT_EQ(cf.toWgs84.rx, 0.5);
    EXPECT_EQ(PrintSystemSpelling(cf), "bj54:lo=111,dx=15.8,rx=0.5");
}

// Every refusal names its key (or the datum, key "").
TEST(SystemSpelling, RefusesWithTheKeysName) {
    // `key` is "" for an unknown datum or a malformed form; `inMessage` is a piece that must
    // appear in what().
    struct Case {
        const char* text;
        const char* key;
        const char* inMessage;
    };
    // Worked refusals: a trailing comma leaves an empty key, which is reported with key "". dx=1e5
    // is "not a number" because exponents are refused, while dx=20000 reads but is out of range.
    // bj54:k0=1 has no lo or zone, so the system is geographic and k0 is refused. For custom, a is
    // missing before rf is checked.
    const Case cases[] = {
        {"bj55", "", "未知的基准“bj55”"},
        {"", "", "未知的基准"},
        {"bj54:lo=111,lx=3", "lx", "未知的参数“lx”"},
        {"bj54:lo=111,lo=114", "lo", "参数“lo”重复"},
        {"bj54:lo=111,", "", "未知的参数"},
        {"bj54:lo", "lo", "缺少"},
        {"bj54:lo=abc", "lo", "不是数字"},
        {"bj54:lo=181", "lo", "超出范围"},
        {"bj54:lo=111,k0=1.5", "k0", "超出范围"},
        {"bj54:lo=111,h0=9001", "h0", "超出范围"},
        {"bj54:lo=111,h0=-501", "h0", "超出范围"},
        {"bj54:zone3=61", "zone3", "超出范围"},
        {"bj54:zone6=20.5", "zone6", "不是整数"},
        {"bj54:zone3=37,zone6=20", "zone6", "只能用一个"},
        {"bj54:lo=111,prefix=yes", "prefix", "需要"},
        {"bj54:zone3=37,prefix=maybe", "prefix", "yes 或 no"},
        {"bj54:k0=1", "k0", "只用于投影坐标"},
        {"wgs84:h0=100", "h0", "只用于投影坐标"},
        {"custom:lo=111", "a", "需要参数“a”"},
        {"custom:a=6378140,lo=111", "rf", "需要参数“rf”"},
        {"custom:a=637814,rf=298.257", "a", "超出范围"},
        {"bj54:a=6378245", "a", "只用于 custom"},
        {"bj54:lo=111,dx=1e5", "dx", "不是数字"},
        {"bj54:lo=111,dx=20000", "dx", "超出范围"},
        {"bj54:lo=111,rz=nan", "rz", "不是数字"},
        {"bj54:lo=111,rz=1,conv=fc", "conv", "cf（坐标框架"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A spelling that parses is a failure here. An exception of any other type escapes the
        // catch and fails the test as well.
        try {
            ParseSystemSpelling(c.text);
            ADD_FAILURE() << "read";
        } catch (const SystemSpellingError& e) {
            EXPECT_EQ(e.key(), c.key);
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace wayfrel
