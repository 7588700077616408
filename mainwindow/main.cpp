// nestview: shows how a page's elements nest, as indented lines and as a tree.
// The start options are described in startoptions.h.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "common/hugepages.h"
#include "startoptions.h"
#include "startup.h"
#include "zezoravazadaform.h"

int main(int argc, char *argv[])
{
    common::restartWithHugePages(argv);
    QApplication app(argc, argv);
    startup::setUpApplication(app);

    // QApplication has taken its own options out of argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartOptions options = parseStartOptions(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "nestview: %s\n%s", options.error.toLocal8Bit().constData(), kStartUsage);
        return 2;
    }

    TZezoravaZadaForm ZezoravaZadaForm;
    ZezoravaZadaForm.show();
    if (options.any()) {
        QTimer::singleShot(0, &ZezoravaZadaForm, [&] {
            const bool loaded = applyStartOptions(ZezoravaZadaForm, options);
            if (options.quitAfterLoad)
                QApplication::exit(loaded ? 0 : 2);
        });
    }
    return app.exec();
}
