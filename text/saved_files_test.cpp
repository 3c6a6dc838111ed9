#include "saved_files.h"

#include <gtest/gtest.h>

#include "system_spelling.h"

namespace wayfrel {
namespace {

TEST(SavedFiles, SystemWritesAndReadsBack) {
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
    Transformation t{"旧档案到2000", ParseSystemSpelling("bj54:zone3=38"),
                     ParseSystemSpelling("cgcs2000:zone3=38"),
                     SevenParameters{-15.4, 120.75, 80.2, 3.1, -4.2, 7.5, -6.3}};
    Transformation back = ReadTransformationFile(TransformationFileText(t));
    EXPECT_EQ(back.name, t.name);
    EXPECT_EQ(PrintSystemSpelling(back.source), "bj54:zone3=38");
    EXPECT_EQ(PrintSystemSpelling(back.target), "cgcs2000:zone3=38");
    ASSERT_TRUE(back.direct);
    EXPECT_EQ(back.direct->dy, 120.75);
    EXPECT_EQ(back.direct->ppm, -6.3);
    t.direct = SevenParameters{1, 2, 3};
    EXPECT_NE(TransformationFileText(t).find("model=3\n"), std::string::npos);
    EXPECT_TRUE(ReadTransformationFile(TransformationFileText(t)).direct->IsThreeParameter());
    t.direct.reset();
    EXPECT_FALSE(ReadTransformationFile(TransformationFileText(t)).direct);
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            if (c.transformation) {
                ReadTransformationFile(c.text);
            } else {
                ReadSystemFile(c.text);
            }
            ADD_FAILURE() << "read";
        } catch (const SavedFileError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace wayfrel
