/*
 * Works out the plain-text caption and value widths of a table column, partly fixed and partly
 * from the display decimals in TColumnTable; CaptionWidth and ValueWidth each take one half of the
 * pair.
 */
#include "engine/report_model.h"

namespace kelvano {

TColumnWidths TColumnTable::Widths(TColumn column) const {
  // Three decimals give 13: twelve characters and the separating blank, so eight characters remain
  // for the sign and whole part before the point.
  const int plane = precXY + 10;
  switch (column) {
    case TColumn::PointName: return {13, 13};
    case TColumn::Date: return {11, 11};
    case TColumn::Time: return {9, 9};
    case TColumn::Gmt: return {9, 9};
    case TColumn::Mode: return {7, 7};
    case TColumn::PlaneX:
    case TColumn::PlaneY: return {plane, plane};
    case TColumn::PlaneH: return {precH + 6, precH + 6};
    case TColumn::Latitude:
    case TColumn::Longitude: return {precBL + 5, precBL + 5};
    case TColumn::EllipsoidalHeight: return {precH + 6, precH + 6};
    case TColumn::GeocentricX:
    case TColumn::GeocentricY:
    case TColumn::GeocentricZ: return {plane, plane};
    case TColumn::IncrementX:
    case TColumn::IncrementY:
    case TColumn::IncrementZ: return {precXY + 8, precXY + 8};
    case TColumn::Epochs:
    case TColumn::Satellites: return {4, 4};
    case TColumn::Pdop: return {5, 5};
    case TColumn::Rms2D:
    case TColumn::Rms1D: return {7, 7};
    case TColumn::AntennaHeight: return {6, 6};
    case TColumn::ElevationMask: return {4, 4};
    case TColumn::Deviation: return {7, -7};
    case TColumn::LastDeviation: return {0, -7};
    case TColumn::MeasurementData: return {42, 42};
    case TColumn::LocalisationType: return {5, 5};
    case TColumn::LocalisationX:
    case TColumn::LocalisationY: return {13, 13};
    case TColumn::LocalisationH: return {9, 9};
    case TColumn::LocalisationResidual: return {8, 8};
    case TColumn::Angle: return {13, 13};
    case TColumn::SlopeDistance: return {13, plane};
    case TColumn::RodHeight: return {8, 8};
    case TColumn::Code:
    case TColumn::Last: return {0, 0};
  }
  // Reached only for a value outside the enumerators. The switch has no default label, so a
  // compiler's switch warnings can point out a newly added column that has no width yet.
  return {0, 0};
}

}  // namespace kelvano
