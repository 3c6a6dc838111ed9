/*
 * Checks that files written by the saved-file writers read back unchanged, and that broken files
 * stop with the right line and message text. The round-trip tests compare the values read back
 * with the values written, bit for bit for doubles. They also patch the written text to cover a
 * [shift] without conv= and the pv rotation sense. The error test runs a table of texts through
 * either reader.
 */
#include "saved_files.h"

#include <gtest/gtest.h>

#include "system_spelling.h"

namespace wayfrel {
namespace {

TEST(SavedFiles, SystemWritesAndReadsBack) {
    // The spelling is given out of order, and the expected file shows it in the order the printer
    // writes.
    const SavedSystem saved{"城建坐标", ParseSystemSpelling("cgcs2000:lo=114,h0=2000,fn=-3000000")};
    const std::string text = SystemFileText(saved);
    EXPECT_EQ(text,
              "# Wayfrel coordinate system\n[system]\nname=城建坐标\n"
              "definition=cgcs2000:lo=114,fn=-3000000,h0=2000\n");
    const SavedSystem back = ReadSystemFile(text);
    EXPECT_EQ(back.name, "城建坐标");
    EXPECT_EQ(PrintSystemSpelling(back.system), PrintSystemSpelling(saved.system));
    // Windows line ends, a byte-order mark and blanks around "=" read the same.
    EXPECT_EQ(ReadSystemFile("\xEF\xBB\xBF[system]\r\nname = a\r\ndefinition= bj54:zone3=37\r\n")
                  .system.projection->zonePrefix,
              37);
}

TEST(SavedFiles, TransformationWritesAndReadsBackWithAndWithoutItsShift) {
    // The fields are name, source, target, direct shift and local model. The seven values are dx,
    // dy, dz, rx, ry, rz and ppm, as the later checks on dy, rx, rz and ppm show.
    Transformation t{"旧档案到2000",
                     ParseSystemSpelling("bj54:zone3=38"),
                     ParseSystemSpelling("cgcs2000:zone3=38"),
                     SevenParameters{-15.4, 120.75, 80.2, 3.1, -4.2, 7.5, -6.3},
                     {}};
    Transformation back = ReadTransformationFile(TransformationFileText(t));
    EXPECT_EQ(back.name, t.name);
    EXPECT_EQ(PrintSystemSpelling(back.source), "bj54:zone3=38");
    EXPECT_EQ(PrintSystemSpelling(back.target), "cgcs2000:zone3=38");
    ASSERT_TRUE(back.direct);
    EXPECT_EQ(back.direct->dy, 120.75);
    EXPECT_EQ(back.direct->ppm, -6.3);
    // The sense is written; a file without it (saved before) reads as
    // coordinate frame, one with conv=pv as the rotations negated.
    const std::string text = TransformationFileText(t);
    // The items of the one-line shift spelling land on lines of their own, with conv=cf right
    // after ppm.
    EXPECT_NE(text.find("ppm=-6.3\nconv=cf\n"), std::string::npos) << text;
    std::string old = text;
    // 8 is the length of "conv=cf\n", so removing it leaves a [shift] with no conv= line.
    old.erase(old.find("conv=cf\n"), 8);
    EXPECT_EQ(ReadTransformationFile(old).direct, t.direct);
    std::string pv = old;
    // conv=pv goes in before the ppm line, still inside [shift], so only the rotations should
    // change sign.
    pv.insert(pv.find("ppm="), "conv=pv\n");
    EXPECT_EQ(ReadTransformationFile(pv).direct->rx, -3.1);
    EXPECT_EQ(ReadTransformationFile(pv).direct->rz, -7.5);
    // Translations alone make a three-parameter shift, which is written as model=3 and read back
    // as one.
    t.direct = SevenParameters{1, 2, 3};
    EXPECT_NE(TransformationFileText(t).find("model=3\n"), std::string::npos);
    EXPECT_TRUE(ReadTransformationFile(TransformationFileText(t)).direct->IsThreeParameter());
    // With no shift there is no [shift] section, and direct reads back empty.
    t.direct.reset();
    EXPECT_FALSE(ReadTransformationFile(TransformationFileText(t)).direct);
}

// A site calibration and a 7+4 transformation with a height fit: read back
// bit for bit (every double the same).
TEST(SavedFiles, LocalModelReadsBackBitForBit) {
    Transformation t{"工地",
                     ParseSystemSpelling("wgs84"),
                     ParseSystemSpelling("cgcs2000:zone3=38"),
                     std::nullopt,
                     {}};
    // The long fractional digits check that Number's shortest spelling reads back to the same
    // doubles.
    t.local.plane =
        FourParameters{-3378512.466512345, -456788.94251234567, 94.99481234567, 23.032212345678};
    const std::string withoutHeight = TransformationFileText(t);
    EXPECT_NE(withoutHeight.find("\n[local]\nfour=x0=-3378512.466512345,"), std::string::npos);
    EXPECT_EQ(ReadTransformationFile(withoutHeight), t);
    HeightFit fit;
    fit.kind = HeightFitKind::kQuadratic;
    fit.centroid = {3632.8626, 48980.3626};
    // Fractions such as 0.1/3.0 have no short exact decimal form, so the written digits must carry
    // the full double.
    fit.coefficients = {11.9, 0.1 / 3.0, -2.0 / 7.0, 1e-5 / 3.0, 0.0, -4e-7};
    fit.hull = {{1.0 / 3.0, 2.0}, {5282.164, 50581.16}, {731.461, 51879.094}};
    t.local.height = fit;
    t.direct = SevenParameters{-15.4, 120.75, 80.2, 3.1, -4.2, 7.5, -6.3 / 7.0};
    t.source = ParseSystemSpelling("bj54:zone3=38");
    EXPECT_EQ(ReadTransformationFile(TransformationFileText(t)), t);
    // The local items are dropped one by one, so each combination is checked as it reads back.
    t.local.plane.reset();
    EXPECT_EQ(ReadTransformationFile(TransformationFileText(t)), t);
    // A geoid model under the fit, and systems holding normal heights: by the
    // grid's spelling (egm96 or a path).
    t.local.geoid.spelling = "egm96";
    // A definition holding ',' and '=' must survive the split at the first '='.
    t.source = ParseSystemSpelling("bj54:zone3=38,geoid=/srv/grids/cqgeoid.ggf");
    const std::string withGeoid = TransformationFileText(t);
    EXPECT_NE(withGeoid.find("from=bj54:zone3=38,geoid=/srv/grids/cqgeoid.ggf\n"),
              std::string::npos);
    EXPECT_NE(withGeoid.find("\ngeoid=egm96\n"), std::string::npos);
    EXPECT_EQ(ReadTransformationFile(withGeoid), t);
    t.local.height.reset();
    EXPECT_EQ(ReadTransformationFile(TransformationFileText(t)), t);
}

// Each case names the reader, the text, the expected line and a piece of the message.
TEST(SavedFiles, BrokenFilesStopWithTheLineAndWhat) {
    struct Case {
        bool transformation;
        const char* text;
        std::size_t line;
        const char* inMessage;
    };
    const Case cases[] = {
        {false, "", 0, "缺少节“[system]”"},
        {false, "name=a\n", 1, "在任何节之前"},
        {false, "[system\nname=a\n", 1, "缺少“]”"},
        {false, "[system]\nname=a\n", 1, "缺少键“definition”"},
        {false, "[system]\nname=a\ndefinition=bj54:lo=200\n", 3, "参数“lo”"},
        {false, "[system]\nname=a\nname=b\ndefinition=bj54\n", 3, "键“name”重复"},
        {false, "[system]\nname=a\ndefinition=bj54\ncolour=red\n", 4, "未知的键“colour”"},
        {false, "[system]\nname=../x\ndefinition=bj54\n", 2, "名称"},
        {false, "[system]\nname=a\ndefinition bj54\n", 3, "不是“键=值”"},
        {true, "[system]\nname=a\ndefinition=bj54\n", 1, "未知的节“system”"},
        {true, "[transformation]\nname=t\nfrom=bj54\n", 1, "缺少键“to”"},
        {true, "[transformation]\nname=t\nfrom=bj54\nto=cgcs2000\n[shift]\nmodel=4\n", 6, "model"},
        {true,
         "[transformation]\nname=t\nfrom=bj54\nto=cgcs2000\n[shift]\nmodel=7\ndx=1\ndy=2\n"
         "dz=3\nrx=x\n",
         10, "rx"},
        {true, "[transformation]\nname=t\nfrom=bj54\nto=cgcs2000\n[height]\nmodel=1\n", 5,
         "未知的节“height”"},
        {true, "[transformation]\nname=t\nfrom=wgs84\nto=cgcs2000:zone3=38\n[local]\n", 5,
         "four=、height= 或 geoid="},
        {true,
         "[transformation]\nname=t\nfrom=wgs84\nto=cgcs2000:zone3=38\n[local]\n"
         "four=x0=1,y0=2,rot=x,ppm=4\n",
         6, "四参数的rot不对：“x”"},
        {true,
         "[transformation]\nname=t\nfrom=wgs84\nto=cgcs2000:zone3=38\n[local]\n"
         "height=kind=cubic,n0=0,e0=0,c=1,hull=0/0\n",
         6, "kind"},
        {true,
         "[transformation]\nname=t\nfrom=wgs84\nto=cgcs2000:zone3=38\n[local]\n"
         "four=x0=1,y0=2,rot=3,ppm=4\ncolour=red\n",
         7, "未知的键“colour”"},
        {true,
         "[transformation]\nname=t\nfrom=wgs84\nto=cgcs2000\n[local]\nfour=x0=1,y0=2,rot=3,ppm=4\n",
         5, "平面的目标坐标系"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            if (c.transformation) {
                ReadTransformationFile(c.text);
            } else {
                ReadSystemFile(c.text);
            }
            // Reached only when the reader returned instead of throwing.
            ADD_FAILURE() << "read";
        } catch (const SavedFileError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace wayfrel
