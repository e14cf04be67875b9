#pragma once

struct DesktopHostConfig;
class BrowserWebViews;
class DesktopClassTable;
class DesktopFiles;
class DesktopStandIns;
class DesktopUrlOpener;

// The classes and methods the desktop host has, with the descriptors they answer to, and what each does:
// most keep what they are told on a stand-in, the others answer from the configuration or go to the
// files or the opener. Web views also drive their page on the browser engine when it runs. The methods hold
// on to the services they are given, which must outlive the table.
class DesktopMethods {
public:
    static void define(DesktopClassTable& classes, DesktopStandIns& standIns, DesktopFiles& files,
                       DesktopUrlOpener& opener, BrowserWebViews& browser, const DesktopHostConfig& config);
};
