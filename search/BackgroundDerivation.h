#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class DbConnection;

// Makes the derived data of the dictionaries that the window is about to search, on a thread of
// its own with a read-only connection of its own to the same file and cache folder: the window's
// searches, which do not wait for a derivation, then find it at hand in the cache instead of
// scanning. A newer request replaces what is left of an older one; the derivation under way is
// interrupted when this goes, so that the window closes at once.
class BackgroundDerivation : public QObject {
    Q_OBJECT
public:
    explicit BackgroundDerivation(QObject* parent = nullptr);
    ~BackgroundDerivation() override;
    BackgroundDerivation(const BackgroundDerivation&) = delete;
    BackgroundDerivation& operator=(const BackgroundDerivation&) = delete;

    // Derives the tables of the connection's file, read as it reads them (its cache folder and
    // description text): their headword indexes, and their folded descriptions when
    // `descriptions`. Nothing when the connection keeps no cache, through which the data reaches
    // it.
    void request(const DbConnection& connection, const QStringList& tables, bool descriptions);

    // Whether a request is under way or waiting.
    bool isBusy() const;

signals:
    // A request has been derived, as far as its tables could be.
    void derived();

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};
