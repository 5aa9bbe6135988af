#pragma once
// A benchmark's Qt application: drawn on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise, and given none of the benchmark's own arguments.
#include <QApplication>

namespace browser::bench {

class BenchApplication {
public:
    explicit BenchApplication(char **argv) : m_application(offscreenUnlessTold(m_argc), argv) {}

private:
    static int &offscreenUnlessTold(int &argc)
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    int m_argc = 1;
    QApplication m_application;
};

} // namespace browser::bench
