#include "state/mdl_variable.h"

void mdl_variable::zugdaten_leeren() {
    loesungen = QStringList{QString()};
    gepruefte_woerter = QStringList{QString()};
    aktuelles_wort.clear();
    loesungen_anzahl = 0;
    punktestufe = 0;
}
