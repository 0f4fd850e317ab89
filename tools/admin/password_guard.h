#pragma once

#include <string>

// The check every changing command of pelunar-admin makes before it touches the data folder
// (the password, the dictionaries, the highscore list): in a folder a class shares, a pupil must
// not be able to change what the teacher is in charge of.
namespace admin {

// Reads one line from standard input; drops the line end ("\n" or "\r\n") and nothing else, so
// blanks stay part of a password. False at end of input without any character.
bool readLine(std::string& line);

// Reads one line from standard input after printing prompt on stderr; on a terminal without
// echo.
bool readHidden(const char* prompt, std::string& line);

// May this run change the data folder? When the folder holds a usable password record, the
// current password is asked for (on a terminal without echo, else the first line of standard
// input) and must match. Without a usable record, or with reset (the password command's "--reset",
// the import's and clean's "--as-owner": a change without the password, named by option in the
// message), only the owner of the data folder or root may go on: they can replace its files
// anyway.
// Returns 0 when the command may go on; else it has said why in German on stderr, nothing is
// changed, and the exit code (1) is returned.
int allowChange(const char* command, bool reset = false, const char* option = "--reset");

}  // namespace admin
