#pragma once

#include <QCoreApplication>
#include <QTest>

// Runs one test class; its object lives only for this run.
template <class Test>
int runTestClass(int argc, char** argv) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The main() of a test program holding several test classes: runs them one after the other.
// Non-zero when any of them failed.
template <class... Tests>
int runTestClasses(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    ((status |= runTestClass<Tests>(argc, argv)), ...);
    return status;
}
