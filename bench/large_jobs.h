// Realistic large jobs for the report benchmark: an RW5 job as SurvCE writes it (a header,
// base stations, rover points with their GPS time and statistics comments, antenna-height
// changes, dates, repeated points, total-station set-ups), and the same kind of survey as a
// Landstar CSV export, a Trimble JobXML job, a LandXML job, an X-Pad RAW job and an Egstar DAT
// file (a new base every 2 000 points). The content depends only on the point count.
#pragma once

#include <cstdio>
#include <string>

namespace kelvano::bench {

// Writes plain decimal notation without an exponent, rounded to `decimals` places: Fixed(1.6, 4)
// gives 1.6000. The buffer takes 63 characters, far more than the coordinates and qualities here
// need.
inline std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// A deterministic sequence in [0, 1).
class TJobRandom {
 public:
  // A xorshift step: the three shifts scramble the state, which must not be zero, since zero would
  // stay zero for good. Dropping the low 11 bits leaves 53, as many as a double holds exactly, and
  // dividing by 2^53 keeps the result below 1.
  double Next() {
    FState ^= FState << 13;
    FState ^= FState >> 7;
    FState ^= FState << 17;
    return static_cast<double>(FState >> 11) / 9007199254740992.0;
  }

 private:
  // A fixed start, so each generator function, having its own TJobRandom, begins the same sequence
  // again. One more call to Next() in a loop shifts the draws after it and so changes the rest of
  // that job.
  unsigned long long FState = 0x9E3779B97F4A7C15ull;
};

// An RW5 job of `points` rover points (CR LF line ends, about 300 bytes a point).
inline std::string MakeRw5Job(int points) {
  TJobRandom random;
  std::string job;
  // Reserved a little above the usual size of a point, so the string seldom has to grow and copy
  // itself while the job is built.
  job.reserve(static_cast<std::size_t>(points) * 330 + 4096);
  // The one place that adds the line end, so the texts passed in carry none.
  auto line = [&job](const std::string& text) { job.append(text).append("\r\n"); };
  line("JB,NMBENCH_JOB,DT05-14-2024,TM08:12:40");
  line("MO,AD0,UN2,SF1.00000000,EC0,EO0.0,AU0");
  line("--SurvCE Version 6.09");
  line("--CRD: Alphanumeric");
  line("--User Defined: POLAND/PL-2000/Strefa 7");
  line("--Equipment:   Bench GNSS,  R10, SN:BN-0001, FW:3.2.17");
  line("--Geoid Separation File: C:\\Data\\Geoids\\PL-geoid2021.gsf");
  line("--Base Configuration by Reading GPS Position");
  // The running position of the current base. It is moved before a base is written, so the first
  // base stands at latitude 52.134511938205 and northing 5779643.2182, not at these starting
  // values.
  double baseLat = 52.124511938205, baseLon = 21.031547221930;
  double north = 5778543.2182, east = 7502154.6619;
  int day = 14, minute = 0;
  for (int i = 0; i < points; ++i) {
    // True for i = 0 too, so a base comes before the first rover point. The steps in degrees and
    // in metres nearly match: 0.01 degree of latitude is about 1113 m, against the 1100 added to
    // the northing.
    if (i % 2000 == 0) {
      // A new base station set up some way off.
      const int base = 9001 + i / 2000;
      baseLat += 0.01;
      baseLon += 0.01;
      north += 1100;
      east += 680;
      line("--Entered Base HR: 1.8000 m, Vertical");
      line("BP,PN" + std::to_string(base) + ",LA" + Fixed(baseLat, 12) + ",LN" +
           Fixed(baseLon, 12) + ",EL141.8836,AG1.8000,PA0.1052,ATAPC,SRBASE,--");
      line("--GS,PN" + std::to_string(base) + ",N " + Fixed(north, 4) + ",E " + Fixed(east, 4) +
           ",EL107.6021,--BAZA");
      line("--RTK Method: RTCM V3.2, Device: Internal UHF");
    }
    // The antenna height runs through 1.6, 1.7, 1.8, 1.9 and 2.0 in turn: i = 75 gives 1.9000 and
    // i = 125 is back at 1.6000. It is written before the points it applies to.
    if (i % 25 == 0) line("LS,HR" + Fixed(1.6 + 0.1 * (i / 25 % 5), 4));
    // The first change comes before the point i = 4999, where day becomes 15 and is written as 16.
    // The remainder keeps the written day between 1 and 28, so a long job still has real May
    // dates.
    if (i % 5000 == 4999) {
      ++day;
      line("--DT05-" + std::to_string(day % 28 + 1) + "-2024");
    }
    // Falls at i = 500, 1500 and so on, never together with a new base, which needs a multiple of
    // 2000.
    if (i % 1000 == 500) {
      // A total-station set-up with a few side shots.
      line("OC,OP" + std::to_string(i) + ",N " + Fixed(north, 4) + ",E " + Fixed(east, 4) +
           ",EL107.000,--");
      line("LS,HI1.5500,HR1.3000");
      line("BK,OP" + std::to_string(i) + ",BP" + std::to_string(i - 1) + ",BS18.5823,BC0.0000");
      // Three numbers are set aside for each i, so shots of different set-ups never share one: i =
      // 500 gives 901500 to 901502 and i = 1500 starts at 904500. They stay above the rover names
      // as long as the job has fewer than about 899 900 points.
      for (int shot = 0; shot < 3; ++shot)
        line("SS,OP" + std::to_string(i) + ",FP" + std::to_string(900000 + i * 3 + shot) + ",AR" +
             Fixed(360 * random.Next(), 4) + ",ZE" + Fixed(88 + 4 * random.Next(), 4) + ",SD" +
             Fixed(5 + 50 * random.Next(), 6) + ",--TS");
      // Ends the 1.3000 target height of the side shots. This height then holds for 25 points,
      // until the next change by the i % 25 rule: after the set-up at i = 500 that is i = 525.
      line("LS,HR2.1052");
    }
    // Every twentieth point is measured again under the same name.
    const int name = i % 20 == 19 ? 100 + i - 1 : 100 + i;
    // Offsets from the base in metres, up to 200 either way. They are drawn anew for a repeated
    // name too: i = 18 and i = 19 are both called 118 but lie in different places.
    const double dn = 400 * random.Next() - 200, de = 400 * random.Next() - 200;
    // The same offsets turned into degrees by the metres in one degree at this latitude, so that
    // the geographic and the grid line of a point agree: 100 m north adds about 0.000898 degree.
    const double lat = baseLat + dn / 111320.0, lon = baseLon + de / 68300.0;
    const std::string code = i % 3 == 0 ? "GR" : (i % 3 == 1 ? "OGR" : "BUD");
    // Adds 1, 2 or 3 minutes, so the times of successive points always increase.
    minute += 1 + static_cast<int>(3 * random.Next());
    // Counted in thousandths of a second despite its name: a minute adds 60000, and the end time
    // below is 9 seconds after the start. The product must be a long long, as an int would
    // overflow past minute 35791, which a large job reaches.
    const long long seconds = 201245000LL + minute * 60000LL;
    line("GPS,PN" + std::to_string(name) + ",LA" + Fixed(lat, 12) + ",LN" + Fixed(lon, 12) +
         ",EL" + Fixed(140 + random.Next(), 4) + ",--" + code);
    // Carries the name and code of the GPS line before it and the matching position. The height is
    // drawn separately, so the two heights differ by 34 to 36 m rather than by a constant.
    line("--GS,PN" + std::to_string(name) + ",N " + Fixed(north + dn, 4) + ",E " +
         Fixed(east + de, 4) + ",EL" + Fixed(105 + random.Next(), 4) + ",--" + code);
    line("--GT,PN" + std::to_string(name) + ",SW2314,ST" + std::to_string(seconds) +
         ",EW2314,ET" + std::to_string(seconds + 9000));
    line("--Valid Readings: 10 of 10");
    line("--Fixed Readings: 10 of 10");
    line("--HRMS Avg: " + Fixed(0.005 + 0.01 * random.Next(), 4) + " SD: 0.0006 Min: 0.0074 Max: 0.0093");
    line("--VRMS Avg: " + Fixed(0.008 + 0.015 * random.Next(), 4) + " SD: 0.0009 Min: 0.0119 Max: 0.0148");
    line("--PDOP Avg: " + Fixed(1.2 + random.Next(), 4) + " Min: 1.3398 Max: 1.3430");
    // The average is a whole number from 14 to 21, inside the fixed minimum and maximum that
    // follow.
    line("--Number of Satellites Avg: " + std::to_string(14 + static_cast<int>(8 * random.Next())) +
         " Min: 13 Max: 22");
  }
  return job;
}

// A Landstar CSV export of `points` points with their bases (about 250 bytes a point).
inline std::string MakeLandstarCsv(int points) {
  TJobRandom random;
  // Names 21 columns. The rows below are put together in the same order, so a column added here
  // needs its value at the same place there.
  std::string csv =
      "Name,Code,84Lat,84Lon,84Height,X,Y,Height,HRMS,VRMS,PDOP,Satellites used\\Satellites "
      "Tracked,Ambiguity Solution Type,Time,Antenna Height,Elevmask,Number Of Epoch,"
      "BaseStation,BaseLatitude,BaseLongitude,BaseAltitude\r\n";
  csv.reserve(static_cast<std::size_t>(points) * 260 + csv.size());
  for (int i = 0; i < points; ++i) {
    // This format has no separate base records; the base's name and position are repeated in each
    // row, and the name changes after 2000 points.
    const int base = i / 2000;
    const double lat = 52.07 + 0.01 * base + 0.003 * random.Next();
    const double lon = 21.0 + 0.01 * base + 0.003 * random.Next();
    // One point a second from 08:00:00: i = 3661 gives 09:01:01. The hour stays between 8 and 17,
    // so the times start over after 36 000 points.
    const int second = i % 60, minute = i / 60 % 60, hour = 8 + i / 3600 % 10;
    char time[32];
    std::snprintf(time, sizeof time, "2019-06-21 %02d:%02d:%02d", hour, minute, second);
    // X and Y are computed from the drawn latitude and longitude, so both positions of a row
    // agree: latitude 52.08 gives X 5781113.200. Two rows in three have an empty code.
    csv += "P" + std::to_string(i + 1) + "," + (i % 3 == 0 ? "fence" : "") + ",N" +
           Fixed(lat, 10) + ",E" + Fixed(lon, 10) + "," + Fixed(150 + random.Next(), 3) + "," +
           Fixed(5780000 + 111320 * (lat - 52.07), 3) + "," +
           Fixed(7500000 + 68300 * (lon - 21.0), 3) + "," + Fixed(120 + random.Next(), 3) + "," +
           Fixed(0.005 + 0.01 * random.Next(), 3) + "," + Fixed(0.01 + 0.01 * random.Next(), 3) +
           "," + Fixed(1.2 + random.Next(), 1) + ",12\\15,Fixed," + time + ",1.800,10,5,BASE" +
           std::to_string(base + 1) + ",N" + Fixed(52.1 + 0.01 * base, 10) + ",E" +
           Fixed(21.1 + 0.01 * base, 10) + ",160.000\r\n";
  }
  return csv;
}

}  // namespace kelvano::bench

namespace kelvano::bench {

// A Trimble JobXML job of `points` GNSS points (with a base, antenna records and the grid
// coordinates of every point in its Reductions).
inline std::string MakeJobXml(int points) {
  TJobRandom random;
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<JOBFile jobName=\"BENCH\" version=\"5.3\" TimeStamp=\"2018-05-06T09:00:00\">\n"
      "<FieldBook>\n"
      "<CoordinateSystemRecord ID=\"1\"><SystemName>Polska</SystemName>"
      "<ZoneName>2000/7</ZoneName></CoordinateSystemRecord>\n"
      "<PointRecord ID=\"2\"><Name>BASE1</Name><Code>REF</Code><Method>FromBase</Method>"
      "<SurveyMethod>RTK</SurveyMethod><Deleted>false</Deleted><WGS84><Latitude>52.5"
      "</Latitude><Longitude>21.25</Longitude><Height>130.25</Height></WGS84></PointRecord>\n"
      "<AntennaRecord ID=\"3\"><MeasuredHeight>1.500</MeasuredHeight>"
      "<ReducedHeight>1.563</ReducedHeight></AntennaRecord>\n";
  // Filled in the same loop as the field book but kept apart, because the Reductions section may
  // begin only after the FieldBook element is closed.
  std::string reductions = "<Reductions>\n";
  xml.reserve(static_cast<std::size_t>(points) * 700);
  reductions.reserve(static_cast<std::size_t>(points) * 130);
  for (int i = 0; i < points; ++i) {
    const std::string name = std::to_string(100 + i);
    const double lat = 52.5 + 0.01 * random.Next(), lon = 21.25 + 0.01 * random.Next();
    // IDs start at 10, clear of 1 to 3 used by the opening records. RTK_Base repeats the name of
    // the base record written there, and the start time moves on 30 seconds a point.
    xml += "<PointRecord ID=\"" + std::to_string(10 + i) + "\"><Name>" + name +
           "</Name><Code>GR</Code><Method>Gnss</Method><SurveyMethod>Fix</SurveyMethod>"
           "<Deleted>false</Deleted><RTK_Base>BASE1</RTK_Base><WGS84><Latitude>" +
           Fixed(lat, 10) + "</Latitude><Longitude>" + Fixed(lon, 10) +
           "</Longitude><Height>" + Fixed(131 + random.Next(), 3) +
           "</Height></WGS84><Precision><Horizontal>" + Fixed(0.01 * random.Next() + 0.005, 3) +
           "</Horizontal><Vertical>0.02</Vertical></Precision><QualityControl1>"
           "<NumberOfSatellites>17</NumberOfSatellites><NumberOfPositionsUsed>5"
           "</NumberOfPositionsUsed><PDOP>1.6</PDOP><StartTime><GPSWeek>2000</GPSWeek><Seconds>" +
           std::to_string(3600 + i * 30) + "</Seconds></StartTime></QualityControl1>"
           "</PointRecord>\n";
    // Tied to the point record by the name alone. The grid coordinates are draws of their own
    // here, not computed from the latitude and longitude as in MakeLandXml.
    reductions += "<Point><Name>" + name + "</Name><Grid><North>" +
                  Fixed(5820000 + 1000 * random.Next(), 3) + "</North><East>" +
                  Fixed(7500000 + 700 * random.Next(), 3) +
                  "</East><Elevation>100.789</Elevation></Grid></Point>\n";
  }
  return xml + "</FieldBook>\n" + reductions + "</Reductions>\n</JOBFile>\n";
}

}  // namespace kelvano::bench

namespace kelvano::bench {

// The time of day of the i-th point, one every 5 seconds from 08:00:00.
inline std::string PointTime(int i) {
  // The remainder is taken of 5 * i before the 8 hours are added, so the time runs from 08:00:00
  // to 21:59:55 and never passes midnight. At i = 10080 it is 08:00:00 again, under the same date.
  const int seconds = 8 * 3600 + 5 * i % (14 * 3600);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// A LandXML job as Hexagon controllers write it: the points with their grid coordinates, their
// antenna set-ups with precisions, and the WGS 84 positions and quality of the RTK fixes.
inline std::string MakeLandXml(int points) {
  TJobRandom random;
  // Four sections that each list the points, filled together in one pass and joined at the end,
  // since in the file each section must be complete before the next begins.
  std::string cg = "  <CgPoints>\n", setups = "  <Survey>\n", hexagonPoints, hexagonSurvey;
  cg.reserve(static_cast<std::size_t>(points) * 130);
  setups.reserve(static_cast<std::size_t>(points) * 230);
  hexagonPoints.reserve(static_cast<std::size_t>(points) * 260);
  hexagonSurvey.reserve(static_cast<std::size_t>(points) * 280);
  for (int i = 0; i < points; ++i) {
    const int base = i / 2000;
    const std::string baseName = "REF" + std::to_string(base + 1);
    const double baseLat = 52.5 + 0.01 * base, baseLon = 21.25 + 0.01 * base;
    // The base goes into both point lists before the first point that refers to it; it gets no
    // antenna set-up.
    if (i % 2000 == 0) {
      cg += "    <CgPoint name=\"" + baseName + "\" role=\"reference station\">" +
            Fixed(5818000 + 1110 * base, 3) + " " + Fixed(7517000 + 680 * base, 3) +
            " 120.000</CgPoint>\n";
      hexagonPoints += "    <Point uniqueID=\"" + baseName + "\" class=\"reference\">"
                       "<Coordinates><WGS84><Geodetic lat=\"" + Fixed(baseLat, 10) +
                       "\" lon=\"" + Fixed(baseLon, 10) +
                       "\" hghtE=\"150.000\"/></WGS84></Coordinates></Point>\n";
    }
    const std::string name = std::to_string(100 + i);
    const double lat = baseLat + 0.003 * random.Next(), lon = baseLon + 0.003 * random.Next();
    // Grid coordinates follow from the offset to the base, at most about 334 m north and 205 m
    // east, so the Grid and Geodetic values written below describe one place.
    const double n = 5818000 + 1110 * base + 111320 * (lat - baseLat);
    const double e = 7517000 + 680 * base + 68300 * (lon - baseLon);
    const double h = 120 + random.Next();
    cg += "    <CgPoint name=\"" + name + "\" role=\"measured\" timeStamp=\"2021-06-03T" +
          PointTime(i) + "\">" + Fixed(n, 3) + " " + Fixed(e, 3) + " " + Fixed(h, 3) +
          "</CgPoint>\n";
    // The covariances are variances: their square roots run from about 0.006 to 0.012 in plan and
    // 0.01 to 0.02 in height. Three decimals would print most of them as 0.000, hence six.
    setups += "    <GPSSetup antennaHeight=\"1.8\"><GPSPosition pntRef=\"" + name +
              "\"><GPSQCInfoLevel2 RMS=\"4\" covarianceXX=\"" +
              Fixed(0.00004 + 0.0001 * random.Next(), 6) + "\" covarianceYY=\"" +
              Fixed(0.00004 + 0.0001 * random.Next(), 6) + "\" covarianceZZ=\"" +
              Fixed(0.0001 + 0.0003 * random.Next(), 6) + "\"/></GPSPosition></GPSSetup>\n";
    // The ellipsoidal height is the grid height plus a constant 30.
    hexagonPoints += "    <Point uniqueID=\"" + name + "\" class=\"measured\"><Coordinates>"
                     "<WGS84><Geodetic lat=\"" + Fixed(lat, 10) + "\" lon=\"" + Fixed(lon, 10) +
                     "\" hghtE=\"" + Fixed(h + 30, 3) + "\"/></WGS84><Local><Grid n=\"" +
                     Fixed(n, 3) + "\" e=\"" + Fixed(e, 3) + "\" hghtE=\"" + Fixed(h, 3) +
                     "\"/></Local></Coordinates></Point>\n";
    // targetPntRef and referenceRef must repeat the uniqueID of the point and of its base, as they
    // are what links this record to them.
    hexagonSurvey += "      <GPSSetup><GPSPosition targetPntRef=\"" + name +
                     "\"><GPSQuality PDOP=\"" + Fixed(1.2 + random.Next(), 1) +
                     "\"/><SatelliteInfo GPSSatUsed=\"" +
                     std::to_string(12 + static_cast<int>(8 * random.Next())) +
                     "\"/><RTKInfo referenceRef=\"" + baseName +
                     "\" numRTKPositionUsed=\"5\"/></GPSPosition></GPSSetup>\n";
  }
  // Joins the sections and closes the elements opened at their start. With no points the sections
  // are empty but the document is still well formed.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" date=\"2021-06-03\" "
         "time=\"08:00:00\" version=\"1.2\">\n"
         "  <CoordinateSystem name=\"PL-2000/7\"/>\n" +
         cg + "  </CgPoints>\n" + setups + "  </Survey>\n  <HexagonLandXML>\n" + hexagonPoints +
         "    <Survey>\n" + hexagonSurvey + "    </Survey>\n  </HexagonLandXML>\n</LandXML>\n";
}

// An X-Pad RAW job: each point's record, its GPS record (base, date, time, antenna height)
// and its quality record; latitudes and longitudes in radians.
inline std::string MakeXPadRaw(int points) {
  TJobRandom random;
  constexpr double kRadians = 3.14159265358979323846 / 180;
  std::string job = "JOB,NMbench.gfd,DT2021-06-15\r\nLCS,NM2000/7\r\nGED,NMPL-geoid-2011\r\n";
  job.reserve(static_cast<std::size_t>(points) * 260);
  for (int i = 0; i < points; ++i) {
    const int base = i / 2000;
    const std::string baseName = "B" + std::to_string(base + 1);
    const double baseLat = 52.07 + 0.01 * base, baseLon = 21.0 + 0.01 * base;
    // Writes the base as a point record of its own type, ahead of the GPS records that name it in
    // BS.
    if (i % 2000 == 0)
      job += "PNT,NM" + baseName + ",CD,NO" + Fixed(5780000 + 1110 * base, 3) + ",ET" +
             Fixed(7500000 + 680 * base, 3) + ",EL100.000,LT" +
             Fixed(baseLat * kRadians, 16) + ",LN" + Fixed(baseLon * kRadians, 16) +
             ",HT130.000,TPGPS_BASE\r\n";
    const std::string name = std::to_string(i + 1);
    const double lat = baseLat + 0.003 * random.Next(), lon = baseLon + 0.003 * random.Next();
    const double h = 100 + random.Next();
    // Sixteen decimals because the angles are in radians, where 0.001 m on the ground is only
    // about 0.00000000016.
    job += "PNT,NM" + name + ",CD" + (i % 3 == 0 ? "fence" : "") + ",NO" +
           Fixed(5780000 + 1110 * base + 111320 * (lat - baseLat), 3) + ",ET" +
           Fixed(7500000 + 680 * base + 68300 * (lon - baseLon), 3) + ",EL" + Fixed(h, 3) +
           ",LT" + Fixed(lat * kRadians, 16) + ",LN" + Fixed(lon * kRadians, 16) + ",HT" +
           Fixed(h + 30, 3) + ",TPGPS_POINT\r\n";
    job += "GPS,PT" + name + ",BS" + baseName + ",DT2021-06-16,US" + PointTime(i) +
           ",AH1.8000\r\n";
    // Unlike the GPS record it names no point, so its place right after that point's records is
    // what ties it to the point.
    job += "QTY,EP5,GP" + std::to_string(8 + static_cast<int>(6 * random.Next())) +
           ",GS6,PD" + Fixed(1.2 + random.Next(), 3) + ",PH" +
           Fixed(0.005 + 0.01 * random.Next(), 3) + ",PV" +
           Fixed(0.01 + 0.015 * random.Next(), 3) + ",FQFIXED\r\n";
  }
  return job;
}

// An Egstar DAT point file: a heading, a "Rem BaseStation" line before each base's points and
// one row a point (the grid coordinates in the last fields).
inline std::string MakeEgstarDat(int points) {
  TJobRandom random;
  std::string dat = "Name,B,L,H,Code,AntH,Mask,HRMS,VRMS,Sats,PDOP,Date,Time\r\n";
  dat.reserve(static_cast<std::size_t>(points) * 170);
  for (int i = 0; i < points; ++i) {
    const int base = i / 2000;
    const double baseLat = 52.07 + 0.01 * base, baseLon = 21.0 + 0.01 * base;
    // Half of the 0.003 degree spread is added, which puts the base in the middle of its points.
    // The line gives no name for the base.
    if (i % 2000 == 0)
      dat += "Rem BaseStation " + Fixed(baseLat + 0.0015, 10) + " " +
             Fixed(baseLon + 0.0015, 10) + " 160.500\r\n";
    const double lat = baseLat + 0.003 * random.Next(), lon = baseLon + 0.003 * random.Next();
    const double h = 150 + random.Next();
    // The runs of commas are empty fields that keep the grid coordinates at their place near the
    // row's end; the heading names only the first 13 fields. Dropping a comma would shift the
    // fields behind it.
    dat += "P" + std::to_string(i + 1) + "," + Fixed(lat, 10) + "," + Fixed(lon, 10) + "," +
           Fixed(h, 3) + "," + (i % 3 == 0 ? "fence" : "") + ",1.8,10.5," +
           Fixed(0.005 + 0.01 * random.Next(), 3) + "," + Fixed(0.01 + 0.015 * random.Next(), 3) +
           "," + std::to_string(10 + static_cast<int>(8 * random.Next())) + "," +
           Fixed(1.2 + random.Next(), 1) + ",2021-06-15," + PointTime(i) +
           ",,,,,,,,,,,1.5,0,,,,,,,,,,,,,,,,," +
           Fixed(5780000 + 1110 * base + 111320 * (lat - baseLat), 3) + "," +
           Fixed(7500000 + 680 * base + 68300 * (lon - baseLon), 3) + "," + Fixed(h - 30, 3) +
           ",0\r\n";
  }
  return dat;
}

}  // namespace kelvano::bench
