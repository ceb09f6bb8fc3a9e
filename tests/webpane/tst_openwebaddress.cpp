/*
 * Checks the opening of an address at two levels. Tables of registered command lines go straight
 * to BrowserCommand, which must give the exact program and arguments, or nothing. The other tests
 * run a probe program in a made-up desktop and judge it by its exit status and by what the
 * recording browsers noted. Those tests create the recorders first, because the desktop's registry
 * or PATH is built from their locations.
 */
#include "browsercommand.h"
#include "programprocess.h"
#include "recordingbrowser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Address = u"https://www.quorvane.example/linesift?from=v3&lang=zh"_s;

// A desktop for the probe: a PATH of its own and a registry of programs for web pages that
// holds nothing, or one browser with the given command line.
class Desktop
{
public:
    // An empty command line stops after the directories are made, which leaves a registry without
    // entries.
    explicit Desktop(const QString &registeredCommandLine)
    {
        QVERIFY(QDir(m_home.path()).mkpath(u"data/applications"_s));
        QVERIFY(QDir(m_home.path()).mkpath(u"config"_s));
        QVERIFY(QDir(m_home.path()).mkpath(u"bin"_s));
        QVERIFY(QDir(m_home.path()).mkpath(u"empty"_s));
        if (registeredCommandLine.isEmpty())
            return;
        // The command line goes in with a single arg(), so field codes in it such as %u reach the
        // file unchanged.
        Write(u"data/applications/quorvane-test-browser.desktop"_s,
              u"[Desktop Entry]\nType=Application\nName=Test browser\nMimeType=text/html;\nExec=%1\n"_s.arg(
                  registeredCommandLine));
        // The default is looked up by file name, so this must match the name of the desktop file
        // written above.
        Write(u"config/mimeapps.list"_s, u"[Default Applications]\ntext/html=quorvane-test-browser.desktop\n"_s);
    }

    QString path(const QString &name) const { return m_home.filePath(name); }

    // Gives the probe's exit status.
    int open(const QString &address, const QString &path) const
    {
        // Starts from the real environment and replaces whatever could lead to a browser of the
        // machine itself. The two system-wide lists point at an empty directory, so only the
        // entries under m_home can be found.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, path);
        environment.insert(u"HOME"_s, m_home.path());
        environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_DIRS"_s, m_home.filePath(u"empty"_s));
        environment.insert(u"XDG_CONFIG_DIRS"_s, m_home.filePath(u"empty"_s));
        // These can name a browser or a desktop environment directly, and so cause a start that
        // neither PATH nor the registry here explains.
        for (const QString &name : {u"BROWSER"_s, u"DEFAULT_BROWSER"_s, u"XDG_CURRENT_DESKTOP"_s, u"DESKTOP_SESSION"_s})
            environment.remove(name);
        ProgramProcess probe(QString::fromUtf8(OPENWEBADDRESS_PROBE), {address}, environment);
        // A probe that has not ended after 60 seconds gives -1, which differs from both the 0 and
        // the 1 that the tests expect.
        return probe.ended(60000) ? probe.exitStatus() : -1;
    }

private:
    void Write(const QString &name, const QString &text)
    {
        QFile file(m_home.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // Removed together with the Desktop, so the object must outlive the probes that read from it.
    QTemporaryDir m_home;
};

} // namespace

// Handing the banner's address to the user's browser: through the desktop's launcher, and
// failing that through the program registered for web pages, started without any shell.
class OpenWebAddressTest : public QObject
{
    Q_OBJECT

private slots:
    void browserCommand_data();
    void browserCommand();
    void unusableCommandGivesNothing_data();
    void unusableCommandGivesNothing();
    void desktopLauncherTakesTheAddress();
    void fallbackStartsTheRegisteredBrowser_data();
    void fallbackStartsTheRegisteredBrowser();
    void nothingRegisteredFails();
    void emptyAddressStartsNothing();
};

void OpenWebAddressTest::browserCommand_data()
{
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QStringList>("command");
    const QString a = u"https://q.example/?a=1&b=2"_s;
    // Declared last, so each row below ends with the address it passes in, after the expected
    // command.
    QTest::addColumn<QString>("address");
    // addRow takes a printf format, hence the doubled percent signs in the row names; the data
    // itself has single ones.
    QTest::addRow("bare %%u") << u"firefox %u"_s << QStringList{u"firefox"_s, a} << a;
    QTest::addRow("bare %%U, options before")
        << u"/opt/web/browse --new-tab %U"_s << QStringList{u"/opt/web/browse"_s, u"--new-tab"_s, a} << a;
    QTest::addRow("%%f and what follows dropped") << u"viewer %f --later"_s << QStringList{u"viewer"_s, a} << a;
    // The cut falls before the opening quote: cutting at %F itself would leave a lone quote
    // behind. The -x after the code goes too.
    QTest::addRow("quoted %%F cut with its quote")
        << u"\"/opt/my web/browse\" \"%F\" -x"_s << QStringList{u"/opt/my web/browse"_s, a} << a;
    QTest::addRow("first of two codes") << u"b %u %f"_s << QStringList{u"b"_s, a} << a;
    QTest::addRow("quoted code before a bare one") << u"b \"%u\" %f"_s << QStringList{u"b"_s, a} << a;
    // A code that fills a quoted argument wins over an earlier one inside other text, so the %u in
    // the path stays and the program's name is whole.
    QTest::addRow("quoted code after a bare one in a quoted path")
        << u"\"/opt/100%u/browse\" \"%u\""_s << QStringList{u"/opt/100%u/browse"_s, a} << a;
    QTest::addRow("quoted code after a bare one in an option")
        << u"b --name=%f \"%U\""_s << QStringList{u"b"_s, u"--name=%f"_s, a} << a;
    // Without a code to replace, the address is added after the last argument.
    QTest::addRow("no field code: whole line") << u"b --window"_s << QStringList{u"b"_s, u"--window"_s, a} << a;
    QTest::addRow("other codes stay") << u"b %i"_s << QStringList{u"b"_s, u"%i"_s, a} << a;
    // Every blank-separated piece, even a lone semicolon or pipe, must come out as an ordinary
    // argument of the program b.
    QTest::addRow("shell syntax is plain text")
        << u"b ; rm -rf x | tee $(id) `id` && y %u"_s
        << QStringList{u"b"_s,   u";"_s,     u"rm"_s,   u"-rf"_s, u"x"_s, u"|"_s,
                       u"tee"_s, u"$(id)"_s, u"`id`"_s, u"&&"_s,  u"y"_s, a}
        << a;
    // Holds a blank and a quote: put into the line before it is split, this address would break
    // into several arguments.
    const QString spaced = u"https://q.example/a b\";$(id)"_s;
    QTest::addRow("address is one argument") << u"b %u"_s << QStringList{u"b"_s, spaced} << spaced;
}

void OpenWebAddressTest::browserCommand()
{
    QFETCH(QString, registered);
    QFETCH(QString, address);
    QTEST(BrowserCommand(registered, address), "command");
}

void OpenWebAddressTest::unusableCommandGivesNothing_data()
{
    QTest::addColumn<QString>("registered");
    QTest::addRow("empty") << QString();
    // Once the code is cut off, no program is left to start; the next row leaves only blanks.
    QTest::addRow("only a field code") << u"%u"_s;
    QTest::addRow("blanks before the code") << u"   \"%u\""_s;
    QTest::addRow("unbalanced quote") << u"\"/opt/web/browse %u"_s;
}

void OpenWebAddressTest::unusableCommandGivesNothing()
{
    QFETCH(QString, registered);
    QCOMPARE(BrowserCommand(registered, Address), QStringList());
}

void OpenWebAddressTest::desktopLauncherTakesTheAddress()
{
    RecordingBrowser launcher(u"xdg-open"_s);
    RecordingBrowser registered(u"browser"_s);
    // A working browser is registered as well, so its empty record shows that the fallback stays
    // unused when the launcher succeeds.
    Desktop desktop(registered.program() + u" %u"_s);
    QCOMPARE(desktop.open(Address, launcher.directory()), 0);
    QCOMPARE(launcher.starts(), QList<QStringList>{{Address}});
    QCOMPARE(registered.starts(), QList<QStringList>());
}

void OpenWebAddressTest::fallbackStartsTheRegisteredBrowser_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("arguments");
    // {browser} and {mark} stand for the stand-in browser and a file that only a shell would make.
    QTest::addRow("bare field code") << u"{browser} --new-window %u"_s << Address
                                     << QStringList{u"--new-window"_s, Address};
    QTest::addRow("quoted field code") << u"\"{browser}\" \"%u\" --ignored"_s << Address << QStringList{Address};
    QTest::addRow("no field code") << u"{browser}"_s << Address << QStringList{Address};
    // The expected arguments hold {mark} too, and even "$(touch {mark})" is split at its blank
    // into two plain arguments.
    QTest::addRow("shell syntax in the registered line")
        << u"{browser} ; touch {mark} $(touch {mark}) && touch {mark} %u"_s << Address
        << QStringList{u";"_s,  u"touch"_s, u"{mark}"_s, u"$(touch"_s, u"{mark})"_s,
                       u"&&"_s, u"touch"_s, u"{mark}"_s, Address};
    const QString hostile = u"https://www.quorvane.example/a b\";touch {mark};$(touch {mark})`touch {mark}`"_s;
    QTest::addRow("shell syntax in the address") << u"{browser} %u"_s << hostile << QStringList{hostile};
}

void OpenWebAddressTest::fallbackStartsTheRegisteredBrowser()
{
    QFETCH(QString, exec);
    QFETCH(QString, address);
    QFETCH(QStringList, arguments);
    RecordingBrowser browser(u"browser"_s);
    QTemporaryDir marks;
    const QString mark = marks.filePath(u"made-by-a-shell"_s);
    // Takes its text by value because replace() changes the string in place. Command line, address
    // and expected arguments all pass through it, since both paths are known only once the row
    // runs.
    const auto fill
        = [&](QString text) { return text.replace(u"{browser}"_s, browser.program()).replace(u"{mark}"_s, mark); };
    for (QString &argument : arguments)
        argument = fill(argument);

    // No launcher and no known browser on PATH: the desktop's open fails.
    Desktop desktop(fill(exec));
    // The desktop's bin directory is empty, so PATH offers no program at all and the browser must
    // be found by its full path.
    QCOMPARE(desktop.open(fill(address), desktop.path(u"bin"_s)), 0);
    // Compares the whole list, so a second start would fail as surely as a wrong argument.
    // starts() also waits for a browser that is still writing after the probe has ended.
    QCOMPARE(browser.starts(), QList<QStringList>{arguments});
    QVERIFY(!QFile::exists(mark));
}

void OpenWebAddressTest::nothingRegisteredFails()
{
    // Braces are needed here: with parentheses the line would declare a function.
    Desktop nothing{QString()};
    QCOMPARE(nothing.open(Address, nothing.path(u"bin"_s)), 1);
    // A registration whose program cannot be found is none.
    Desktop gone(u"/nonexistent/quorvane-browser %u"_s);
    QCOMPARE(gone.open(Address, gone.path(u"bin"_s)), 1);
}

void OpenWebAddressTest::emptyAddressStartsNothing()
{
    RecordingBrowser launcher(u"xdg-open"_s);
    // The same recorder serves as launcher and as registered browser, so one empty record rules
    // out a start by either way.
    Desktop desktop(launcher.program() + u" %u"_s);
    QCOMPARE(desktop.open(QString(), launcher.directory()), 1);
    QCOMPARE(launcher.starts(), QList<QStringList>());
}

// The test process needs no display of its own, as the opening happens in the probe.
QTEST_GUILESS_MAIN(OpenWebAddressTest)
#include "tst_openwebaddress.moc"
