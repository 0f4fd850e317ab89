#pragma once

#include <QFont>

// The two typefaces of the program: a condensed heavy face for headings, buttons and the
// letters of the board, and a plain sans face with Arial's metrics for lists.
QFont impactFont(double pointSize);
QFont arialFont(double pointSize);
