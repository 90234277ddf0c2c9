// Qt's own texts (its standard buttons, dialogs, context menus) speak the user's language inside
// the Turkish window: the translation of Qt for the locale is installed at start.
#include "app/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void standardButtonsSpeakTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("translated");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Turkish") << u"tr_TR"_s << true << u"İptal"_s;
        QTest::newRow("German") << u"de_DE"_s << true << u"Abbrechen"_s;
        // Qt's own language needs no translation.
        QTest::newRow("English") << u"en_US"_s << false << u"Cancel"_s;
    }
    void standardButtonsSpeakTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(bool, translated);
        QFETCH(QString, cancel);
        QTranslator* translator = installQtTranslations(*qApp, QLocale(locale));
        QCOMPARE(translator != nullptr, translated);
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), cancel);
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
