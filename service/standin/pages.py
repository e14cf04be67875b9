"""The outside pages the app reads besides the REST interface: the newspaper's humour page,
the news list, and simple pages of the online world."""

import html
import json
import time


def newspaper_page(base, day=None):
    """The humour page; the strip about the app's character is the one the app picks out."""
    day = day or time.strftime("%Y%m%d", time.gmtime())
    # Between the character's name and the picture's src="..." the app accepts no s, r or c letter,
    # so the name sits right before the tag, as on the real page.
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Humor</title></head><body>\n"
            "<div class=\"tira\"><h2>Otra tira</h2><img src=\"%(base)s/img/newspaper/otra_%(day)s.png\"></div>\n"
            "<div class=\"tira\"><h2>Tarvelo</h2><img width=\"600\" src=\"%(base)s/img/newspaper/tarvelo_%(day)s.png\">"
            "</div>\n</body></html>\n" % {"base": base, "day": day}).encode("utf-8")


# (news id, standard picture, high-resolution picture)
NEWS = [("7", "novedad7.png", "novedad7@2x.png"), ("12", "novedad12.png", "novedad12@2x.png")]


def news_list(news=NEWS):
    items = [{"news_id": news_id, "image": {"sd": sd, "hd": hd}} for news_id, sd, hd in news]
    return json.dumps(items, separators=(",", ":")).encode("utf-8")


def news_picture_names(news=NEWS):
    return {(news_id, name) for news_id, sd, hd in news for name in (sd, hd)}


MMO_SCREENS = {"MMO": "Mundo", "Home": "Casa", "Profile": "Editor de avatar", "AvatarCard": "Tarjeta de avatar"}


def mmo_page(screen, username, language):
    title = MMO_SCREENS.get(screen, "Mundo")
    body = ("<!DOCTYPE html>\n<html lang=\"%s\"><head><meta charset=\"utf-8\"><title>%s</title></head>"
            "<body data-screen=\"%s\">\n<h1>%s</h1>\n<p>%s</p>\n"
            "<img src=\"../img/avatar/%s_big.png\" alt=\"avatar\">\n</body></html>\n") % (
        html.escape(language), html.escape(title), html.escape(screen), html.escape(title),
        html.escape(username), html.escape(username))
    return body.encode("utf-8")


def mmo_login_required_page():
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Mundo</title></head>"
            "<body><h1>Sesión vencida</h1><p>Volvé a ingresar.</p></body></html>\n").encode("utf-8")


def web_page(path):
    """Any outside web site the app opens: a plain page naming the address asked for."""
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Sitio</title></head>"
            "<body><h1>Sitio de prueba</h1><p>%s</p></body></html>\n" % html.escape(path)).encode("utf-8")
