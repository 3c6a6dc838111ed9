#pragma once

#include <QObject>

namespace wayfrel {

// Told whenever this program saves a coordinate system or a transformation
// (io/saved_store): every window that lists or uses saved ones reads the
// store again at once, so that one definition is in force everywhere.
class StoreChanges final : public QObject {
    Q_OBJECT
  public:
    // The one instance, made on first use (in the thread of the first caller).
    static StoreChanges& Instance();

  signals:
    void systemsChanged();
    void transformationsChanged();

  private:
    StoreChanges() = default;
};

}  // namespace wayfrel
