#pragma once

#include <QtGlobal>

#include <memory>
#include <utility>

/// The live instance of a process-wide service. A service class derives from
/// `KSingleInstance<Self>` and so gets `instance()` and `hasInstance()`; only the composition
/// root marks an object as the live one, through an `Owner` (which also owns and destroys it)
/// or a `Scope` (which only marks it). Objects made elsewhere, such as a test's own store or
/// transport, never become the live one. Two live instances at once are a programming error
/// (asserted). UI thread.
template <class T>
class KSingleInstance {
public:
    [[nodiscard]] static T &instance()
    {
        Q_ASSERT_X(s_live, "KSingleInstance::instance", "no composition root");
        return *s_live;
    }
    [[nodiscard]] static bool hasInstance() { return s_live != nullptr; }

    /// Marks `object` as the live instance for its own lifetime.
    class Scope {
    public:
        explicit Scope(T *object) : m_object(object)
        {
            Q_ASSERT_X(!s_live, "KSingleInstance", "one live instance at a time");
            s_live = object;
        }
        ~Scope()
        {
            if (s_live == m_object)
                s_live = nullptr;
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        T *m_object;
    };

    /// Makes, marks and owns the live instance; `reset` destroys it (it stays live while its
    /// destructor runs, so its own clean-up may still reach it).
    class Owner {
    public:
        Owner() = default;
        ~Owner() { reset(); }
        Owner(const Owner &) = delete;
        Owner &operator=(const Owner &) = delete;

        template <class... Args>
        T &make(Args &&...args)
        {
            Q_ASSERT_X(!s_live, "KSingleInstance", "one live instance at a time");
            m_object = std::make_unique<T>(std::forward<Args>(args)...);
            s_live = m_object.get();
            return *m_object;
        }
        void reset()
        {
            T *const object = m_object.get();
            m_object.reset();
            if (object && s_live == object)
                s_live = nullptr;
        }
        [[nodiscard]] T &operator*() const { return *m_object; }
        [[nodiscard]] T *get() const { return m_object.get(); }

    private:
        std::unique_ptr<T> m_object;
    };

protected:
    KSingleInstance() = default;
    ~KSingleInstance() = default;

private:
    static inline T *s_live = nullptr;
};
