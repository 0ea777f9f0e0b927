// Job, setup, receiver and antenna sections, with their "last value" suppression and the
// date change.
#include <gtest/gtest.h>

#include <stdexcept>

#include "report_test_engine.h"

namespace kelvano {
namespace {

using test::CountContaining;
using test::Joined;
using test::TTestReportEngine;

// Without a SurvX header the DT field is read month first, so 05-24-2016 is written and kept as
// 24-05-2016. The empty strings are the separators that follow the name and the date line, and the
// TM time adds no line.
TEST(JobSections, JobNameAndDateWithDateLines) {
  TTestReportEngine engine;
  const StringList& report = engine.Generate({"JB,NMsite12,DT05-24-2016,TM10:41:07"});
  EXPECT_EQ(report, (StringList{"Nazwa projektu: site12", "", "Data: 24-05-2016", ""}));
  EXPECT_EQ(engine.Dates().current, "24-05-2016");
}

// The SurvX 3.0 header turns the field order round: the date passes through unchanged. Day 24
// cannot be a month, so a month-first reading would not give this result.
TEST(JobSections, SurvXDatesAreDayMonthYear) {
  TTestReportEngine engine;
  engine.Generate({"--SurvX 3.0", "JB,NMa,DT24-05-2016"});
  EXPECT_EQ(engine.Dates().current, "24-05-2016");
}

// Version 4.0 files may use either order, so evidence from the whole file decides. A day above 12
// settles it, even in a later record: 04-21 makes the earlier 04-03 mean 3 April. Otherwise the
// GPS time of a GQ record picks the reading that matches it, which turns both 05-04 and 04-05 into
// 4 May. With neither, the date is taken as day first.
TEST(JobSections, SurvXDateOrderTakenFromTheFile) {
  struct Case {
    StringList lines;
    const char* shown;
  };
  // GPS week 1895 and 288000 s: 4 May 2016, 08:00 UTC.
  const Case cases[] = {
      {{"--SurvX 4.0", "JB,NMa,DT04-21-2022"}, "21-04-2022"},
      {{"--SurvX 4.0", "JB,NMa,DT04-03-2022", "JB,DT04-21-2022"}, "03-04-2022"},
      {{"--SurvX 4.0", "JB,NMa,DT05-04-2016", "GQ,PD1,SV9,WE1895,ES288000"}, "04-05-2016"},
      {{"--SurvX 4.0", "JB,NMa,DT04-05-2016", "GQ,PD1,SV9,WE1895,ES288000"}, "04-05-2016"},
      {{"--SurvX 4.0", "JB,NMa,DT05-04-2016"}, "05-04-2016"},
  };
  for (const Case& c : cases) {
    TTestReportEngine engine;
    const StringList& report = engine.Generate(c.lines);
    // The failure message shows element 1 because element 0 is the version header in each case.
    EXPECT_EQ(CountContaining(report, std::string("Data: ") + c.shown), 1) << c.lines[1];
  }
}

TEST(JobSections, DateLinesAreNeverRepeated) {
  TTestReportEngine engine;
  const StringList& report = engine.Generate({
      "JB,NMa,DT01-01-2024",
      "JB,DT01-02-2024",  // no block open: the line waits
      "JB,DT01-01-2024",  // back to the date already shown
      "ES,EMGRS 1980",    // the waiting line would be written here
      "GS,PN1,N 1,E 1,EL1",
      "--DT01-01-2024",
      "JB,DT01-03-2024",  // a point table is open: the date shows at once
      "GS,PN2,N 1,E 1,EL1",
  });
  // 02-01-2024 was still waiting when the date went back to 01-01-2024, which is already shown.
  // The waiting line therefore has to be dropped, and the ellipsoid block that follows must not
  // bring it out.
  EXPECT_EQ(CountContaining(report, "Data: 01-01-2024"), 1);
  EXPECT_EQ(CountContaining(report, "Data: 02-01-2024"), 0);
  EXPECT_EQ(CountContaining(report, "Data: 03-01-2024"), 1);
  // The date line that falls between the two GS records must not cost either point its place in
  // the list.
  EXPECT_EQ(engine.sppointlist().size(), 2u);
}

TEST(JobSections, DateColumnOptionSuppressesDateLines) {
  TTestReportEngine engine;
  engine.Options.pointColumns.date = true;
  const StringList& report =
      engine.Generate({"JB,NMa,DT01-01-2024", "GS,PN1,N 1,E 1,EL1", "JB,DT01-03-2024"});
  // The date is a column of the point table here, so separate lines would repeat it. The current
  // date must still follow the JB records, or later rows would carry an old one: 01-03-2024
  // becomes 03-01-2024.
  EXPECT_EQ(CountContaining(report, "Data:"), 0);
  EXPECT_EQ(engine.Dates().current, "03-01-2024");
}

TEST(JobSections, RecordsEqualToTheLastWriteNothing) {
  TTestReportEngine engine;
  // Suppression compares a record with the last one of its kind, not with the mere presence of a
  // block: the second GRS 1980 is dropped, while WGS 84 differs and is written.
  const StringList& report = engine.Generate({
      "JB,NMa", "JB,NMa", "ES,EMGRS 1980", "ES,EMGRS 1980", "ES,EMWGS 84",
      "PJ,TP2062,LA0.0,LN21.0,N 0.0,E 7500000.0,SC0.999923",
      "PJ,TP2062,LA0.0,LN21.0,N 0.0,E 7500000.0,SC0.999923",
      "VA,PV2,GNgeoid.gsf", "VA,PV2,GNgeoid.gsf",
  });
  EXPECT_EQ(CountContaining(report, "Nazwa projektu: a"), 1);
  EXPECT_EQ(CountContaining(report, "Elipsoida: GRS 1980"), 1);
  EXPECT_EQ(CountContaining(report, "Elipsoida: WGS 84"), 1);
  EXPECT_EQ(CountContaining(report, "Odwzorowanie: Transverse Mercator"), 1);
  EXPECT_EQ(CountContaining(report, "Wyrównanie pionowe"), 1);
}

TEST(JobSections, ProjectionBlock) {
  TTestReportEngine engine;
  const StringList& report =
      engine.Generate({"PJ,TP2059,LA52.1,LN21.3,N 5000,E 7500000,SC0.9993"});
  EXPECT_EQ(report, (StringList{"Odwzorowanie: Stereographic", " Punkt główny N/S: 52.1",
                                " Punkt główny W/E: 21.3", " Przesunięcie N/S: 5000",
                                " Przesunięcie W/E: 7500000", " Skala: 0.9993"}));
  // The E field is absent, and an incomplete projection writes nothing rather than a block with
  // gaps. The scale is not needed for this: the next case has no SC and still gets its block.
  TTestReportEngine partial;
  EXPECT_TRUE(partial.Generate({"PJ,TP2059,LA52.1,LN21.3,N 5000"}).empty());
  TTestReportEngine unknown;
  // A numeric code with no known name keeps the block and leaves the name empty. Indexing element
  // 0 relies on that block being written.
  EXPECT_EQ(unknown.Generate({"PJ,TP9,LA1,LN2,N 3,E 4"})[0], "Odwzorowanie: ");
}

// The message has to help find the bad record in the raw file, so it carries the line number
// counted from 1 (PJ is the second entry) and the text that could not be read.
TEST(JobSections, ProjectionCodeThatIsNotAnIntegerStopsWithTheLine) {
  TTestReportEngine engine;
  try {
    engine.Generate({"JB,NMa", "PJ,TP20x9,LA1,LN2,N 3,E 4"});
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("20x9"), std::string::npos) << e.what();
  }
}

TEST(JobSections, DatumTransformation) {
  TTestReportEngine wgs;
  // Type 517 is WGS84. By default its block is left out, but the job flag must be set all the
  // same, since the flag does not depend on what is printed.
  EXPECT_TRUE(wgs.Generate({"DT,DA517,RD6378137,IF298.257223563"}).empty());
  EXPECT_TRUE(wgs.Job().datumIsWgs84);

  TTestReportEngine shown;
  shown.Options.sections.noTransformationForWgs84 = false;
  const StringList& all = shown.Generate({"DT,DA517,RD6378137"});
  EXPECT_EQ(all[0], "Transformacja (Datum)");
  EXPECT_EQ(all[1], " Typ transformacji: WGS84");
  EXPECT_TRUE(shown.Job().datumIsWgs84);

  TTestReportEngine seven;
  // Type 515 clears the flag and lists each parameter under its own label: OX to OZ are rotations,
  // LX to LZ translations and SP the scale in ppm. Distinct values from 1 to 6 make a swapped pair
  // visible.
  const StringList& report = seven.Generate(
      {"DT,DA515,RD6377397.155,IF299.15,OX1,OY2,OZ3,LX4,LY5,LZ6,SP-4.3"});
  EXPECT_FALSE(seven.Job().datumIsWgs84);
  EXPECT_EQ(report, (StringList{"Transformacja (Datum)", " Typ transformacji: 7-parametrowa",
                                " Półoś główna: 6377397.155", " Spłaszczenie: 299.15",
                                " Rotacja X: 1", " Rotacja Y: 2", " Rotacja Z: 3",
                                " Translacja X: 4", " Translacja Y: 5", " Translacja Z: 6",
                                " Skala (ppm): -4.3"}));

  TTestReportEngine untyped;
  // Unlike a projection code, a datum type that is not a number raises no error: the record writes
  // nothing and the flag reads true.
  EXPECT_TRUE(untyped.Generate({"DT,DAx,RD1"}).empty());
  EXPECT_TRUE(untyped.Job().datumIsWgs84);

  TTestReportEngine off;
  off.Options.sections.datumTransformation = false;
  EXPECT_TRUE(off.Generate({"DT,DA515,RD1"}).empty());
}

TEST(JobSections, HorizontalAdjustment) {
  TTestReportEngine identity;
  // A scale of 1 with zero shifts changes no coordinates, so there is nothing to report. The next
  // case shows that a record without a scale is also left out, even though its shifts are not
  // zero.
  EXPECT_TRUE(identity.Generate({"HA,SF1,E0,N0,TH0,TE0"}).empty());
  TTestReportEngine noScale;
  EXPECT_TRUE(noScale.Generate({"HA,E5,N6,TH1,TE2"}).empty());
  TTestReportEngine real;
  // Here the scale comes in SC instead of SF. TE is the shift in E and TH the shift in N, so the
  // two different values guard against mixing them up.
  const StringList& report = real.Generate({"HA,SC0.9999,E100,N200,TE0.5,TH-0.2,RT0.001"});
  EXPECT_EQ(report, (StringList{"Wyrównanie poziome", " Punkt główny E: 100",
                                " Punkt główny N: 200", " Przesunięcie E: 0.5",
                                " Przesunięcie N: -0.2", " Rotacja: 0.001",
                                " Współczynnik zm. skali: 0.9999"}));
}

TEST(JobSections, VerticalAdjustment) {
  TTestReportEngine empty;
  EXPECT_TRUE(empty.Generate({"VA,PV1"}).empty());
  TTestReportEngine geoidOnly;
  // Each zero parameter is dropped line by line, which leaves only the kind and the geoid file.
  // PV2 selects the geoid model, PV1 the inclined plane.
  EXPECT_EQ(geoidOnly.Generate({"VA,PV2,GNPL.gsf,E0,N0,SA0,SO0,LZ0"}),
            (StringList{"Wyrównanie pionowe", " Rodzaj wyrównania: model geoidy",
                        " Plik geoidy: PL.gsf"}));
  TTestReportEngine plane;
  EXPECT_EQ(plane.Generate({"VA,PV1,E1,N2,SA0.1,SO0.2,LZ0.3"}),
            (StringList{"Wyrównanie pionowe", " Rodzaj wyrównania: płaszczyzna pochyła",
                        " Punkt główny E: 1", " Punkt główny N: 2", " Pochylenie E: 0.1",
                        " Pochylenie N: 0.2", " Stała wyr.: 0.3"}));
}

TEST(JobSections, CoordinateSystemRecord) {
  TTestReportEngine engine;
  int lookups = 0;
  engine.EpsgCodeOf = [&lookups](const std::string& name) {
    ++lookups;
    return name == "2000/6" ? std::string("2177") : std::string("0");
  };
  const StringList& report = engine.Generate({
      "CS,ZGPOLAND,ZNETRS89.PolandCS2K-18,DNETRF2000",
      "CS,ZGPOLAND,ZNETRS89.PolandCS2K-18,DNETRF2000",
  });
  EXPECT_EQ(report, (StringList{"System Współrzędnych", " System: POLAND",
                                " Strefa: ETRS89.PolandCS2K-18", " Odniesienie: ETRF2000"}));
  EXPECT_EQ(engine.RecognizedCS().Name(), "2000/6");
  // The repeated record must be recognised before the EPSG lookup, so two equal records cost one
  // call.
  EXPECT_EQ(lookups, 1);

  // The zone number in the name is the central meridian in degrees, and a third of it is the
  // strip: 15 gives 2000/5 and 24 gives 2000/8. An unknown zone still gets its block but no
  // recognised system.
  struct ZoneCase {
    const char* zone;
    const char* recognized;
  } cases[] = {{"ETRS89.PolandCS2K-15", "2000/5"}, {"ETRS89.PolandCS2K-21", "2000/7"},
               {"ETRS89.PolandCS2K-24", "2000/8"}, {"Unknown zone", ""}};
  for (const ZoneCase& c : cases) {
    TTestReportEngine e;
    e.Generate({std::string("CS,ZGX,ZN") + c.zone});
    EXPECT_EQ(e.RecognizedCS().Name(), c.recognized) << c.zone;
    EXPECT_EQ(CountContaining(e.ReportSL(), " Odniesienie"), 0);
  }
  TTestReportEngine noZone;
  EXPECT_TRUE(noZone.Generate({"CS,ZGPOLAND"}).empty());
}

TEST(JobSections, ReceiverRecord) {
  TTestReportEngine engine;
  // The stream and firmware names come from comments and have to be collected before the EQ record
  // that prints them. The height is shown without the L1 offset: 2.0653 - 0.0653 = 2.000. The
  // shorter second EQ record opens no new block.
  const StringList& report = engine.Generate({
      "--SurvCE Version 6.09",
      "--Connected 'NET_VRS' ok",
      "RX,RA2.0653",
      "EQ,RSA1,RXR12,VO0.0653*x,ATKDR12,TSA-77,HO0.0712",
      "EQ,RSA1,RXR12,VO0.0653",
  });
  EXPECT_EQ(report, (StringList{"Odbiornik GPS", " Typ odbiornika: R12",
                                " Numer seryjny odbiornika: A1", " Typ anteny: KDR12",
                                " Numer seryjny anteny: A-77", " Wysokość anteny: 2.000",
                                " Przesunięcie L1: 0.065", " Przesunięcie L2: 0.071",
                                " Strumień poprawek: NET_VRS",
                                " Nazwa oprogramowania wewnętrznego: SurvCE Version 6.09"}));
  // The offset keeps its four decimals and loses the "*x" tail, while the report rounds it to
  // 0.065. The height from the RX record is used up once the block is written.
  EXPECT_EQ(engine.Job().l1Offset, "0.0653");
  EXPECT_TRUE(engine.Job().rxAntennaHeight.empty());

  TTestReportEngine off;
  off.Options.sections.receiver = false;
  EXPECT_TRUE(off.Generate({"EQ,RSA1,RXR12"}).empty());
}

TEST(JobSections, AntennaComment) {
  TTestReportEngine engine;
  // The tags are L1 and L2, followed by millimetres: L165.3 means L1 = 65.3 mm, stored as 0.0653,
  // and L271.2 means L2 = 71.2 mm. The RA value is not used as the offset.
  const StringList& report = engine.Generate({
      "--Equipment: Kelvano Rover R12, SN:R12-0042",
      "--Antenna Type: [KDR12  NONE],RA0.0640m,L165.3,L271.2,--internal",
      "--Antenna Type: [KDR12  NONE],RA0.0640m,L165.3,L271.2,--internal",
  });
  EXPECT_EQ(report, (StringList{"Odbiornik GPS", " Typ odbiornika: KelvanoRoverR12",
                                " Numer seryjny odbiornika: R12-0042", " Typ anteny: KDR12",
                                " Przesunięcie L1: 0.065", " Przesunięcie L2: 0.071"}));
  EXPECT_EQ(engine.Job().l1Offset, "0.0653");

  TTestReportEngine measured;
  measured.Generate({"--Antenna: Desc=[AX1],L10.05,L20.06,True=2.10,Meas=2.00"});
  // When both heights are given, the offset is their difference, 2.10 - 2.00 = 0.1000, and the L1
  // field does not override it.
  EXPECT_EQ(measured.Job().l1Offset, "0.1000");
  EXPECT_EQ(CountContaining(measured.ReportSL(), " Typ anteny: AX1"), 1);
  EXPECT_EQ(CountContaining(measured.ReportSL(), " Przesunięcie L2: 0.000"), 0);

  TTestReportEngine off;
  off.Options.sections.receiver = false;
  EXPECT_TRUE(off.Generate({"--Antenna Type: [KDR12],L165.3"}).empty());
  // Switching the section off also stops the comment from setting the offset, not just from
  // printing it.
  EXPECT_TRUE(off.Job().l1Offset.empty());
}

TEST(JobSections, InformationCommentsShareOneBlock) {
  TTestReportEngine engine;
  // One blank line separates the block from the project name, and later comments join it without
  // another. The "(2021)" suffix is cut before comparing, so the second geoid comment counts as a
  // repeat. An RTK comment without a network leaves the stream name as it was.
  const StringList& report = engine.Generate({
      "JB,NMa",
      "--User Defined: POLAND/ETRS89 CS2000/Zone 7",
      "--Geoid Separation File: C:\\G\\PL-geoid.gsf  (2021)",
      "--Geoid Separation File: C:\\G\\PL-geoid.gsf",
      "--RTK Method: RTCM V3.2, Network: NET_MAC",
      "--RTK Method: RTCM V3.2",
  });
  EXPECT_EQ(report, (StringList{"Nazwa projektu: a", "",
                                "Układ współrzędnych: POLAND/ETRS89 CS2000/Zone 7",
                                "Plik geoidy: C:\\G\\PL-geoid.gsf", "Format poprawek: RTCM V3.2",
                                "Strumień poprawek: NET_MAC"}));
  EXPECT_EQ(engine.RecognizedCS().Name(), "2000/7");
  EXPECT_EQ(engine.Job().streamName, "NET_MAC");
  EXPECT_EQ(engine.OpenBlock(), TOpenBlock::InformationLines);
}

TEST(JobSections, FirmwareNames) {
  struct Case {
    const char* comment;
    // Most names are the comment text after the dashes. The "wersja programu" form holds just a
    // number, so a fixed program name is put directly in front of it.
    const char* name;
  } cases[] = {{"--FAST Survey Version 7", "FAST Survey Version 7"},
               {"--QuickGNSS 2.1", "QuickGNSS 2.1"},
               {"--wersja programu: 4.9.1", "Survey Pro4.9.1"},
               {"--Data collected by FieldGenius v11", "Data collected by FieldGenius v11"},
               {"--Nothing here", ""}};
  for (const Case& c : cases) {
    TTestReportEngine engine;
    engine.Generate({c.comment});
    EXPECT_EQ(engine.Job().firmwareName, c.name) << c.comment;
  }
}

TEST(JobSections, SectionOptionsLeaveTheirBlocksOut) {
  TTestReportEngine engine;
  engine.Options.sections.ellipsoid = engine.Options.sections.projection =
      engine.Options.sections.horizontalAdjustment = engine.Options.sections.verticalAdjustment =
          engine.Options.sections.coordinateSystem = false;
  EXPECT_TRUE(engine.Generate({"ES,EMx", "PJ,TP2062,LA1,LN2,N 3,E 4", "HA,SF2", "VA,PV1,E1",
                               "CS,ZNETRS89.PolandCS2K-18"})
                  .empty());
  // The option hides the block only: the coordinate system record is still taken in and leaves
  // recognition pending.
  EXPECT_TRUE(engine.RecognizedCS().Pending());
}

TEST(JobSections, HtmlDetailLinesAreEscaped) {
  TTestReportEngine engine;
  engine.Options.style.html = true;
  engine.Options.sections.noTransformationForWgs84 = false;
  // Values from the raw file are escaped, while the tags the report adds itself stay as markup.
  // The WGS84 suppression is off so that the datum block appears at all.
  const StringList& page = engine.Generate({"ES,EM<x>", "DT,DA517,RD&1"});
  const std::string text = Joined(page);
  EXPECT_NE(text.find("Elipsoida: &lt;x&gt;<br/>"), std::string::npos);
  EXPECT_NE(text.find(" <strong>Transformacja (Datum)</strong><br/>"), std::string::npos);
  EXPECT_NE(text.find(" Półoś główna: &amp;1<br/>"), std::string::npos);
}

}  // namespace
}  // namespace kelvano
