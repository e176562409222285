// Kills a program that marks and saves codes (seen_driver) with SIGKILL at random moments, hundreds of
// times; after every kill the file must read back whole, holding every mark the program reported saved.
#include "seen_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

constexpr int kills = 300;
// Generous: a slow or busy machine only makes the test take longer.
constexpr int waitCap = 60000;

} // namespace

class TestSeenCollectionKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingSavedIsLost();
};

void TestSeenCollectionKill::nothingSavedIsLost()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Tafelweiser/gesehen.txt"));
    const quint32 seed = qEnvironmentVariableIsSet("SEEN_KILL_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("SEEN_KILL_SEED"))
                                 : QRandomGenerator::global()->generate();
    qInfo("seed %u (SEEN_KILL_SEED repeats a run)", seed);
    QRandomGenerator random(seed);

    QSet<QString> reported;
    int next = 0;
    int killedMidSave = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        QProcess driver;
        driver.setProgram(QStringLiteral(SEEN_DRIVER));
        driver.setArguments({path, QString::number(next)});
        driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        driver.start();
        QVERIFY2(driver.waitForStarted(waitCap), qPrintable(driver.errorString()));

        // The moment: after a random number of saved marks (none at all, sometimes: during the first
        // read), then a random fraction of a save's time.
        const int marks = random.bounded(5);
        QByteArray output;
        while (output.count('\n') < marks) {
            QVERIFY2(driver.state() == QProcess::Running || driver.bytesAvailable() > 0,
                    "the driver ended by itself");
            driver.waitForReadyRead(waitCap);
            output += driver.readAllStandardOutput();
        }
        QThread::usleep(random.bounded(3000));
        driver.kill();
        QVERIFY(driver.waitForFinished(waitCap));
        QCOMPARE(driver.exitStatus(), QProcess::CrashExit);
        output += driver.readAllStandardOutput();

        const int before = int(reported.size());
        for (const QByteArray& line : output.split('\n'))
            if (!line.isEmpty())
                reported.insert(QString::fromLatin1(line));
        // A kill during a save leaves the lock or QSaveFile's new file behind; the next save clears them.
        const QStringList others = QDir(QFileInfo(path).absolutePath())
                                           .entryList(QDir::Files | QDir::Hidden)
                                           .filter(QRegularExpression(QStringLiteral("^gesehen\\.txt\\.")));
        if (!others.isEmpty()) {
            ++killedMidSave;
            QVERIFY2(others.size() <= 2, qPrintable(others.join(u' ')));
        }
        next += int(reported.size()) - before + 1;

        QFile file(path);
        if (!file.exists()) {
            QVERIFY2(reported.isEmpty(), qPrintable(QStringLiteral("kill %1: the file is gone").arg(kill)));
            continue;
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        const SeenFile::Parsed parsed = SeenFile::parse(file.readAll());
        QVERIFY2(parsed.fault == SeenFile::Fault::None,
                qPrintable(QStringLiteral("kill %1: the file is damaged at line %2: %3")
                                   .arg(kill)
                                   .arg(parsed.line)
                                   .arg(parsed.reason)));
        for (const QString& code : std::as_const(reported))
            QVERIFY2(parsed.entries.value(code).seen(),
                    qPrintable(QStringLiteral("kill %1: %2 was reported saved but is not in the file")
                                       .arg(kill)
                                       .arg(code)));
    }
    qInfo("%d kills, %d marks reported saved, none lost; %d kills during a save", kills, int(reported.size()),
            killedMidSave);
    QVERIFY(reported.size() > kills);
}

QTEST_GUILESS_MAIN(TestSeenCollectionKill)
#include "tst_seen_collection_kill.moc"
