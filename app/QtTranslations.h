#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

// Installs Qt's own translation for a locale (qtbase: its dialogs, context menus and standard
// buttons), from Qt's translations folder, so that what Qt draws inside the Turkish window speaks
// the user's language; the program's own texts stay as they are. Returns the translator, owned
// by the application, or nullptr when Qt has no translation for the locale (English, or the
// package of translations is missing).
QTranslator* installQtTranslations(QCoreApplication& application, const QLocale& locale);
