// The window's application carries the project's one version, as corvessa-cli does.
#include "app_start.h"

#include <QApplication>
#include <QTest>

class TestAppStart : public QObject {
    Q_OBJECT
  private slots:
    void namesAndVersion();
};

void TestAppStart::namesAndVersion() {
    PrepareApplication();
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Corvessa"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral(PROJECT_VERSION));
    QVERIFY(!QApplication::windowIcon().isNull());
}

QTEST_MAIN(TestAppStart)
#include "tst_app_start.moc"
