#pragma once
// The birthplaces the programs offer: the places of China they ship
// (places/places-china.csv beside the program, or in the shared data of the
// installed tree it runs from) and each time zone abroad of the system's tz
// database tables (zone1970.tab, zone.tab).
//
// Reads files: call it from one thread; the list it gives may then be
// searched from any number.
//
//   const places::PlaceList list = loadShippedPlaces(programFolder);
//   const places::PlaceList::Best best = list.best(gbk("香港"));

#include <string>

#include "places/place_list.h"

namespace bazi::zones {

// Throws std::runtime_error, naming both folders, when the places of China
// cannot be read from either.
places::PlaceList loadShippedPlaces(const std::string& programFolder);

}  // namespace bazi::zones
