// The small answers both front ends render: which addresses may be opened, the creation date,
// the per cent shares and the units of the columns.

#include "Addresses.h"
#include "CreationDate.h"
#include "Fixtures.h"
#include "TubeQueries.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

// Addresses as a hostile pack could hold them: only web and FTP addresses may reach the
// desktop's opener, whose launcher would run, read or pass on anything else.
TEST(Addresses, OnlyWebAndFtpAddressesMayBeOpened) {
    const char* const allowed[] = {
        "http://www.r-type.org/pdfs/ecc83.pdf", "https://frank.pocnet.net/sheets/030/e/ECC83.pdf",
        "ftp://ftp.example.org/tubes/6v6.pdf",  "HTTPS://EXAMPLE.ORG/",
        "Http://example.org/a%20b?x=1&y=2#top",
    };
    for (const char* url : allowed)
        EXPECT_TRUE(query::MayOpenAddress(url)) << url;

    const std::string hostile[] = {
        "",
        "file:///etc/passwd",
        "FILE:///home/user/.ssh/id_rsa",
        "javascript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "vbscript:msgbox",
        "smb://server/share/x.exe",
        "ssh://host",
        "mailto:a@example.org",
        "-n",
        "--help",
        "/usr/bin/xterm",
        "http:/example.org",
        "http:example.org",
        "https:\\\\example.org",
        "http://",
        "ftp://",
        " http://example.org/",                                     // leading blank
        "http://example.org/ --evil",                               // a blank splits it for a launcher
        "http://example.org/\n-x",                                  // line break
        "http://example.org/\x1b[2J",                               // terminal escape
        std::string("http://example.org/\0file:///etc/passwd", 38), // NUL
        "http://example.org/\x7f",
        "httpx://example.org/",
        "xhttp://example.org/",
        "about:blank",
        "ftps://example.org/",
    };
    for (const std::string& url : hostile)
        EXPECT_FALSE(query::MayOpenAddress(url)) << url;

    EXPECT_EQ(query::RefusedAddressText("file:///etc/passwd"), "Not a web address, not opened: file:///etc/passwd");
}

TEST(CreationDate, CalendarDateTimeAndRange) {
    struct TCase {
        double Days;
        std::string Long, Iso;
    };
    const TCase cases[] = {
        {36526.75, "Saturday 1 January 2000 18:00:00", "2000-01-01T18:00:00"},
        {0, "Saturday 30 December 1899 00:00:00", "1899-12-30T00:00:00"},
        {-1.25, "Friday 29 December 1899 06:00:00", "1899-12-29T06:00:00"}, // the fraction counts forward
        {60, "Wednesday 28 February 1900 00:00:00", "1900-02-28T00:00:00"},
        {59 + 86399.9996 / 86400, "Wednesday 28 February 1900 00:00:00",
         "1900-02-28T00:00:00"}, // rounds to the next day
        {46022.5 + 1.0 / 86400, "Wednesday 31 December 2025 12:00:01", "2025-12-31T12:00:01"},
        {2958465.99998, "Friday 31 December 9999 23:59:58", "9999-12-31T23:59:58"},
        {-693593, "Monday 1 January 1 00:00:00", "0001-01-01T00:00:00"},
        {-693593.5, "Monday 1 January 1 12:00:00", "0001-01-01T12:00:00"},
        {2958466, "", ""},
        {2958465.9999999999, "", ""}, // rounds into the year 10000
        {-693594, "", ""},
        {1e300, "", ""},
        {std::nan(""), "", ""},
        {INFINITY, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Days);
        EXPECT_EQ(query::FormatCreated(c.Days), c.Long);
        EXPECT_EQ(query::IsoCreated(c.Days), c.Iso);
        EXPECT_EQ(query::CivilStampOf(c.Days).has_value(), !c.Long.empty());
    }
    const auto s = query::CivilStampOf(45000.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0 + 0.0004 / 86400);
    ASSERT_TRUE(s);
    EXPECT_EQ(std::tie(s->Year, s->Month, s->Day, s->Weekday), std::make_tuple(int64_t{2023}, 3u, 15u, 3u));
    EXPECT_EQ(s->MsOfDay, (13 * 3600 + 5 * 60 + 9) * 1000);
}

// The number and the text are one rounding: 1 of 16 is 6.25 %, shown as 6.2, never 6.3.
TEST(Percent, NumberAndTextAgree) {
    struct TCase {
        int32_t Count, Total;
        double Share;
        std::string Text;
    };
    const TCase cases[] = {{7, 8, 87.5, "(87.5%)"}, {1, 3, 33.3, "(33.3%)"},   {2, 3, 66.7, "(66.7%)"},
                           {1, 16, 6.2, "(6.2%)"},  {8, 8, 100.0, "(100.0%)"}, {0, 8, 0.0, "(0.0%)"},
                           {0, 0, 0.0, "(0.0%)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Count) + "/" + std::to_string(c.Total));
        EXPECT_DOUBLE_EQ(datapack::PercentShare(c.Count, c.Total), c.Share);
        EXPECT_EQ(datapack::PercentText(c.Count, c.Total), c.Text);
    }
    EXPECT_EQ(datapack::PercentText(1, 3, ','), "(33,3%)");
}

// Every column of the database's tables has its meaning, and a unit where it holds a quantity.
TEST(Units, EveryColumnOfTheTablesIsKnown) {
    const auto pack = fixtures::LoadSample();
    std::vector<std::string> columns = pack->Ratings.ColumnNames;
    columns.insert(columns.end(), pack->ShortData.ColumnNames.begin(), pack->ShortData.ColumnNames.end());
    columns.push_back("Mu");
    for (const auto& c : columns) {
        const query::TColumnUnit* u = query::UnitOf(c);
        ASSERT_NE(u, nullptr) << c;
        EXPECT_STRNE(u->Meaning, "") << c;
    }
    std::set<std::string> names;
    for (const auto& u : query::ColumnUnits())
        EXPECT_TRUE(names.insert(u.Column).second) << "twice: " << u.Column;

    const std::pair<const char*, const char*> units[] = {
        {"Vh", "V"},   {"Ih", "A"},  {"VaMax", "V"}, {"PaMax", "W"}, {"IkMax", "mA"}, {"Cgk", "pF"}, {"Ra", "ohm"},
        {"S", "mA/V"}, {"Ia", "mA"}, {"THD", "%"},   {"Cout", "uF"}, {"Class", ""},   {"Notes", ""}, {"Mu", ""},
    };
    for (const auto& [column, unit] : units)
        EXPECT_STREQ(query::UnitOf(column)->Unit, unit) << column;
    EXPECT_EQ(query::UnitOf("vh"), nullptr); // names are exact, as the pack's columns are
    EXPECT_EQ(query::UnitOf("Rp"), nullptr);
}
