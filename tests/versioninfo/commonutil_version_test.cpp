// TCommonUtil::GetFixedVersion / GetVersionInfo: the QString outputs in order.
#include <gtest/gtest.h>

#include "common/qt/commonutil.h"

TEST(CommonUtilVersion, OutputsInOrder)
{
    TCommonUtil util;
    const QString file = QStringLiteral(VERSIONINFO_FIXTURES "/app_ja.exe");
    // Every output starts as "stale", so a slot the call leaves untouched fails the comparison
    // instead of passing as an empty default.
    QString out[16];
    for (QString &s : out)
        s = QStringLiteral("stale");
    util.GetVersionInfo(file, out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8], out[9],
                        out[10], out[11], out[12], out[13], out[14], out[15]);
    // Slots for strings the fixture lacks are expected to come back as an empty QString, not as
    // the stale text.
    const QString expected[16] = {
        QStringLiteral(" Win32"), QStringLiteral("1.2.0.49"), QStringLiteral("正規版"),
        QStringLiteral("アプリケーション"), QStringLiteral("HTMLファイルをタグで構造化、束ねる"), QString(),
        QStringLiteral("HTMLファイルのタグの入れ子を字下げ行とツリーで表示する"), QStringLiteral("1.2.0.49"),
        QString(), QStringLiteral("Copyright (C) ORIVANT"), QString(), QString(), QString(),
        QStringLiteral("Quillon"), QStringLiteral("1.0"), QString(),
    };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;

    QString fixed[4];
    // GetFixedVersion must fill its four outputs with the same texts as the first four of
    // GetVersionInfo.
    util.GetFixedVersion(file, fixed[0], fixed[1], fixed[2], fixed[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fixed[i], expected[i]) << i;

    // A file without a block clears every output.
    util.GetFixedVersion(QStringLiteral(VERSIONINFO_FIXTURES "/no_version.exe"), fixed[0], fixed[1], fixed[2],
                         fixed[3]);
    // fixed still holds the app_ja texts from the call above, so emptiness here shows the outputs
    // are cleared, not merely left alone.
    for (const QString &s : fixed)
        EXPECT_TRUE(s.isEmpty());
}
