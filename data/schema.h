#pragma once

// Files, tables, fields and query texts of the three database files. The files keep their
// old names but are SQLite databases.
namespace data::schema {

inline constexpr const char* kDeutsch = "deutsch";
inline constexpr const char* kEnglish = "english";
inline constexpr const char* kHighscore = "highscore";
inline constexpr const char* kFileSuffix = ".mdb";

// Dictionary files: table wort, one field.
inline constexpr const char* kWortTable = "wort";
inline constexpr const char* kWoerter = "Woerter";  // position 0
inline constexpr const char* kWortQuery = "select * from wort order by woerter";

// highscore.mdb: table highscore, fields by position.
inline constexpr const char* kHighscoreTable = "highscore";
inline constexpr int kName = 0;
inline constexpr int kPunkte = 1;
inline constexpr int kDatum = 2;  // date without time of day
inline constexpr int kZeit = 3;   // time of day without date
inline constexpr const char* kHighscoreQuery = "select * from highscore order by punkte desc";

}  // namespace data::schema
