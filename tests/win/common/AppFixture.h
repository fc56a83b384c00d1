// A fresh application object per test, with its hidden window, as the program entry makes it.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/framework/Application.h"

class AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        app_ = std::make_unique<ui::TApplication>();
        ui::Application = app_.get();
        app_->Initialize();
        app_->SetTitle("Dinglet");
    }
    void TearDown() override
    {
        app_.reset();
        ui::Application = nullptr;
        // A test that ended the application leaves WM_QUIT behind; the next test starts clean.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Lets posted messages and timers run for a while.
    static void Pump(DWORD ms = 50)
    {
        DWORD start = GetTickCount();
        do {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    return;
                }
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(5);
        } while (GetTickCount() - start < ms);
    }

    std::unique_ptr<ui::TApplication> app_;
};

// Answers the next message boxes with the given caption from a timer, keeping their texts:
// the code under test shows them modally and waits.
class BoxAnswerer {
public:
    BoxAnswerer(std::string caption, int button) : caption_(std::move(caption)), button_(button)
    {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 30, Tick);
    }
    ~BoxAnswerer()
    {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    // Waits this long after the box shows before answering, so that other messages (a tick, a
    // second request) arrive while it is open.
    void Delay(DWORD ms) { delay_ = ms; }
    // Runs while the box is open, just before it is answered: what must hold during the box.
    std::function<void(HWND box)> WhileOpen;
    const std::string& Text() const { return text_; }
    int Count() const { return count_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        BoxAnswerer* self = current_;
        if (!self)
            return;
        HWND box = FindWindowA("#32770", self->caption_.c_str());
        if (!box || !IsWindowVisible(box) || GetPropA(box, "answered"))
            return;
        if (self->delay_) {
            if (!self->seen_)
                self->seen_ = GetTickCount();
            if (GetTickCount() - self->seen_ < self->delay_)
                return;
        }
        SetPropA(box, "answered", reinterpret_cast<HANDLE>(1));
        if (self->WhileOpen)
            self->WhileOpen(box);
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(c, cls, sizeof cls);
            char text[512] = {};
            GetWindowTextA(c, text, sizeof text);
            if (lstrcmpiA(cls, "Static") == 0 && text[0])
                self->text_ = text;
        }
        ++self->count_;
        PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(self->button_), 0);
    }

    static inline BoxAnswerer* current_ = nullptr;
    std::string caption_;
    int button_;
    UINT_PTR timer_ = 0;
    std::string text_;
    int count_ = 0;
    DWORD delay_ = 0;
    DWORD seen_ = 0;
};
